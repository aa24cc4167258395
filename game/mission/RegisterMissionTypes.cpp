#include "game/mission/RegisterMissionTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/core/Reflection.h"
#include "game/mission/PlayerCheck.h"

namespace sl::game {

void RegisterMissionTypes() {
  ContentFieldKinds::RegisterObjectType<PlayerCheck>();
}

}  // namespace sl::game
