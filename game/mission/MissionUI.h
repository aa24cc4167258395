#pragma once
// One objective line of the in-play HUD and its twin on the start panel; the same index names
// the same objective in both lists (0 enemies, 2 barrels, 3 zombie missions' enemies, 4
// missions 4 and 8, 5 time limit, 6 mission 2; 1 unused).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class Text;
}

namespace sl::game {

struct MissionUI {
  std::string Name;                 // label
  ObjectRef<GameObject> MissionUi;  // shown when the objective applies
  ObjectRef<Text> ValueText;        // "remaining/total"
  int count = 0;
  bool Enabled = false;             // the objective applies to this mission
  ObjectRef<Text> ControlText;
};

struct MissionUIStart {
  std::string Name;                 // label
  ObjectRef<GameObject> MissionUi;  // carries an Idle component with the line's three texts
  std::string IdleTextString;
  std::string additionalTextString;
};

// Registers both records for content.
void RegisterMissionUiRecords();

}  // namespace sl::game
