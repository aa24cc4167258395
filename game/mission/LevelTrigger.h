#pragma once
// A zone that tells the surrounding game mode about the player: entering sends "ToggleLevel"
// and staying sends "CheckLevel" to this object and its ancestors (no receiver required).
#include "engine/core/Component.h"

namespace sl::game {

class LevelTrigger : public Component {
  SL_OBJECT(LevelTrigger, Component)

 public:
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
};

}  // namespace sl::game
