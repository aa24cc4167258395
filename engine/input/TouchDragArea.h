#pragma once
// An on-screen drag area (the look area): finger motion inside it, in canvas units times
// sensitivity, is reported on two axes; optionally a named button is held while a finger is down.
#include "engine/input/TouchControl.h"

namespace sl {

class TouchDragArea : public TouchControl {
  SL_OBJECT(TouchDragArea, TouchControl)

 public:
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 0.1f;   // axis units per canvas unit of motion
  std::string buttonName;     // held while a finger is down ("" for none)

  bool takesMouse() const override { return false; }
  void PointerDrag(int pointerId, const Vector2& screenPoint, const Vector2& delta) override;
  void Report(TouchOutput& out) override;
  void ReleaseAll() override;

 private:
  Vector2 motion_;  // canvas units gathered this frame
};

}  // namespace sl
