/*
 * Calls the registration function of each engine and game module in one fixed sequence, so content
 * loaded afterwards can name their types.
 */
#include "game/RegisterGameTypes.h"

#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/navigation/RegisterNavigationTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/ads/RegisterAdsTypes.h"
#include "game/ai/RegisterAiTypes.h"
#include "game/audio/RegisterGameAudioTypes.h"
#include "game/mission/RegisterMissionTypes.h"
#include "game/progress/RegisterProgressTypes.h"
#include "game/scenes/RegisterScenesTypes.h"
#include "game/shop/RegisterShopTypes.h"
#include "game/weapon/RegisterWeaponTypes.h"

namespace sl::game {

void RegisterGameTypes() {
  // The seven engine modules come first, then the eight game modules. A new module needs both its
  // include and its call here, or content cannot name its types.
  RegisterPhysicsTypes();
  RegisterNavigationTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterInputTypes();
  RegisterUiTypes();
  RegisterAudioTypes();
  RegisterProgressTypes();
  RegisterAdsTypes();
  RegisterScenesTypes();
  RegisterWeaponTypes();
  RegisterAiTypes();
  RegisterShopTypes();
  RegisterMissionTypes();
  RegisterGameAudioTypes();
}

}  // namespace sl::game
