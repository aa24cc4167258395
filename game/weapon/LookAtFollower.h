#pragma once
// Turns its object (a camera) smoothly towards the centre of its target's bounds every frame.
// The named message "SetTarget" (a transform) retargets it, whether it is on or off; switched
// off it leaves the camera where it is.
#include "engine/core/Component.h"

namespace sl::game {

class LookAtFollower : public Component {
  SL_OBJECT(LookAtFollower, Component)

 public:
  ObjectRef<Transform> target;  // what to look at; none leaves the camera still
  float damping = 4.0f;         // turn rate [Units: per second] [Limit: >= 0; 0 turns at once]

  void SetTarget(Transform* t);
  void LateUpdate() override;
};

}  // namespace sl::game
