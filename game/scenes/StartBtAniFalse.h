#pragma once
// Turns the start button's animator off when the button's object is disabled.
#include "engine/core/Component.h"

namespace sl {
class Animator;
}

namespace sl::game {

class StartBtAniFalse : public Component {
  SL_OBJECT(StartBtAniFalse, Component)

 public:
  ObjectRef<Animator> _animator;

  void OnDisable() override;
};

}  // namespace sl::game
