#pragma once
// An on-screen button: while held it reports its named button and its key code (the fire
// button reports mouse button 0). In toggle mode it latches on a tap and lets go on the next.
#include "engine/input/TouchControl.h"

namespace sl {

class TouchButton : public TouchControl {
  SL_OBJECT(TouchButton, TouchControl)

 public:
  std::string buttonName;         // named button reported while held ("" for none)
  KeyCode keyCode = KeyCode::None;  // key reported while held (None for none)
  bool toggleMode = false;        // latch on a tap, release on the next

  bool toggleModeOn() const { return toggleMode; }
  // Switching toggle mode off lets go of a latched button.
  void SetToggleMode(bool on);
  bool latched() const { return latched_; }
  bool pressed() const override { return toggleMode ? latched_ : pointers_ > 0; }

  void PointerDown(int pointerId, const Vector2& screenPoint) override;
  void Report(TouchOutput& out) override;
  void ReleaseAll() override;

 private:
  bool latched_ = false;
};

}  // namespace sl
