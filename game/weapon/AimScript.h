#pragma once
// Turns a character's chest towards Target late in every frame (after the animation), plus an
// extra Offset rotation, overriding the animated pose.
#include "engine/core/Component.h"

namespace sl {
class Animator;
}

namespace sl::game {

class AimScript : public Component {
  SL_OBJECT(AimScript, Component)

 public:
  ObjectRef<Transform> Target;  // what the chest turns to
  Vector3 Offset;               // extra rotation [Units: Euler degrees]
  ObjectRef<Animator> anim;     // own animator
  ObjectRef<Transform> chest;   // its chest bone

  void Start() override;
  void LateUpdate() override;
};

}  // namespace sl::game
