#pragma once
// Puts a gun at the origin of the main camera's ray through the pointer and, when that ray hits
// something within camRayLength, turns the gun to face the hit point.
#include "engine/core/Component.h"

namespace sl::game {

class CursorTrack : public Component {
  SL_OBJECT(CursorTrack, Component)

 public:
  ObjectRef<Transform> gun;
  float camRayLength = 100.0f;  // [Units: world]

  void Update() override;
};

}  // namespace sl::game
