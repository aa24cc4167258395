#pragma once
// A scene object that belongs to one mission type: it switches itself off when created in any
// other mission.
#include "engine/core/Component.h"

namespace sl::game {

class IgnoreNaviaqtor : public Component {
  SL_OBJECT(IgnoreNaviaqtor, Component)

 public:
  int gameMission = 0;  // the mission type this object belongs to

  void Awake() override;
};

}  // namespace sl::game
