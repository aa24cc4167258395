#pragma once
// An on-screen stick: the finger's offset from the stick's centre, as a fraction of its
// radius (at most 1), is reported on two axes, and past a threshold as direction keys.
#include "engine/input/TouchControl.h"

namespace sl {

class TouchStick : public TouchControl {
  SL_OBJECT(TouchStick, TouchControl)

 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  KeyCode upKey = KeyCode::None;     // held while pushed up past keyThreshold
  KeyCode downKey = KeyCode::None;
  KeyCode leftKey = KeyCode::None;
  KeyCode rightKey = KeyCode::None;
  float keyThreshold = 0.5f;         // [0, 1]
  float deadZone = 0.1f;             // [0, 1): offsets below it read 0
  // The stick's centre follows where the finger went down (else the rectangle's centre).
  bool dynamicOrigin = false;

  // [-1, 1] on both axes, length at most 1.
  Vector2 value() const { return value_; }

  void PointerDown(int pointerId, const Vector2& screenPoint) override;
  void PointerDrag(int pointerId, const Vector2& screenPoint, const Vector2& delta) override;
  void PointerUp(int pointerId, const Vector2& screenPoint) override;
  void Report(TouchOutput& out) override;
  void ReleaseAll() override;

 private:
  void Track(const Vector2& screenPoint);
  int owner_ = -2;  // the one pointer that steers it
  Vector2 origin_;
  Vector2 value_;
};

}  // namespace sl
