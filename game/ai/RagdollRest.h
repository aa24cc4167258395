#pragma once
// Brings a dead body to rest: it damps the ragdoll's bones and, once every bone has stayed
// slower than the rest speeds for restTime, puts them all to sleep, so that bones jittering in
// their joints or against another body cost no more physics steps. A strong push (a shot, an
// explosion) wakes them and the watch begins again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class Rigidbody;
}

namespace sl::game {

class RagdollRest : public Component {
  SL_OBJECT(RagdollRest, Component)

 public:
  float drag = 1.0f;         // given to every bone [Units: per second, >= 0]
  float angularDrag = 3.0f;  // [Units: per second, >= 0]
  float restSpeed = 0.3f;    // [Units: world per second]
  float restSpin = 10.0f;    // [Units: radians per second]
  float restTime = 1.0f;     // [Units: s]

  void Start() override;
  void FixedUpdate() override;

 private:
  std::vector<ObjectRef<Rigidbody>> bones_;
  float still_ = 0.0f;  // seconds every bone has been at rest
};

}  // namespace sl::game
