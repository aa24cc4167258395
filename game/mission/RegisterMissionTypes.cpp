/*
 * Makes the mission components and records known to the content system in one call. Components go
 * through RegisterObjectType, while the AI pack and the objective lines have registration
 * functions of their own.
 */
#include "game/mission/RegisterMissionTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/core/Reflection.h"
#include "game/mission/AiPlayerPack.h"
#include "game/mission/DamageDirectionIndicator.h"
#include "game/mission/HitFeedback.h"
#include "game/mission/Idle.h"
#include "game/mission/InGame.h"
#include "game/mission/InteractiveSwitch.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/LevelTrigger.h"
#include "game/mission/ManagerGame.h"
#include "game/mission/MissionComplete.h"
#include "game/mission/MissionUI.h"
#include "game/mission/PauseMenu.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/mission/StartCountdown.h"
#include "game/mission/TPSBundleTimeTrial.h"

namespace sl::game {

// A new mission component that content should be able to hold needs its own line here, plus its
// header above. It should run before any content that uses these types is loaded, since content
// can only resolve types already registered.
void RegisterMissionTypes() {
  ContentFieldKinds::RegisterObjectType<Idle>();
  ContentFieldKinds::RegisterObjectType<InGame>();
  ContentFieldKinds::RegisterObjectType<LevelController_Korvid>();
  ContentFieldKinds::RegisterObjectType<DamageDirectionIndicator>();
  ContentFieldKinds::RegisterObjectType<MissionComplete>();
  ContentFieldKinds::RegisterObjectType<SimplePlayerHealth>();
  ContentFieldKinds::RegisterObjectType<StartCountdown>();
  ContentFieldKinds::RegisterObjectType<TPSBundleTimeTrial>();
  ContentFieldKinds::RegisterObjectType<LevelTrigger>();
  ContentFieldKinds::RegisterObjectType<ManagerGame>();
  ContentFieldKinds::RegisterObjectType<InteractiveSwitch>();
  ContentFieldKinds::RegisterObjectType<PauseMenu>();
  ContentFieldKinds::RegisterObjectType<HitFeedback>();
  // MissionUI and MissionUIStart are plain structs rather than components, so they are registered
  // as records by the function next to their definition.
  RegisterAiPlayerPack();
  RegisterMissionUiRecords();
}

}  // namespace sl::game
