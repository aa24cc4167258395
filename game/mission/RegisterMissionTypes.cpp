#include "game/mission/RegisterMissionTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/core/Reflection.h"
#include "game/mission/DamageDirectionIndicator.h"
#include "game/mission/MissionComplete.h"
#include "game/mission/PlayerCheck.h"

namespace sl::game {

void RegisterMissionTypes() {
  ContentFieldKinds::RegisterObjectType<PlayerCheck>();
  ContentFieldKinds::RegisterObjectType<DamageDirectionIndicator>();
  ContentFieldKinds::RegisterObjectType<MissionComplete>();
}

}  // namespace sl::game
