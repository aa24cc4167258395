#pragma once
// A smoothed follow camera that keeps its offset to the target and looks at it every physics
// step; inside a trigger tagged "Finish" it stops backing away along z.
#include "engine/core/Component.h"

namespace sl::game {

class CameraFollow : public Component {
  SL_OBJECT(CameraFollow, Component)

 public:
  ObjectRef<Transform> target;
  float smoothing = 5.0f;  // follow rate [Units: per second]
  bool zMove = true;       // may move back along z
  Vector3 offset;          // own position minus the target's, taken before the first frame

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace sl::game
