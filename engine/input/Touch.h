#pragma once
// One finger on the screen during a frame, and the pointers (mouse or finger) the UI and the
// on-screen controls take.
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"

namespace sl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels from the bottom left
  Vector2 deltaPosition;  // pixels moved since the last frame
  float deltaTime = 0.0f; // seconds since the last change
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// Who took a pointer when it went down; it keeps it until it goes up.
enum class PointerOwner { None, Ui, TouchControl };

class TouchControl;

struct Pointer {
  static constexpr int kMouseId = -1;
  int id = kMouseId;          // kMouseId for the mouse (left button held), else the finger id
  Vector2 position;           // pixels from the bottom left
  Vector2 pressPosition;      // where it went down
  Vector2 delta;              // pixels moved this frame
  TouchPhase phase = TouchPhase::Began;
  PointerOwner owner = PointerOwner::None;
  ObjectRef<TouchControl> control;  // for PointerOwner::TouchControl
};

}  // namespace sl
