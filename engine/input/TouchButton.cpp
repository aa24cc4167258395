/*
 * Turns pointers into a momentary or latched press and reports the button's name and key while it
 * lasts.
 */
#include "engine/input/TouchButton.h"

namespace sl {

void TouchButton::Reflect(TypeBuilder<TouchButton>& t) {
  t.Field("buttonName", &TouchButton::buttonName)
      .Enum("keyCode", &TouchButton::keyCode, SL_KEYCODE_NAMES)
      .Field("toggleMode", &TouchButton::toggleMode)
      .Method("SetToggleMode", &TouchButton::SetToggleMode);
}

void TouchButton::SetToggleMode(bool on) {
  if (toggleMode && !on) latched_ = false;
  toggleMode = on;
}

void TouchButton::PointerDown(int pointerId, const Vector2& p) {
  TouchControl::PointerDown(pointerId, p);
  // Only going down flips the latch, so lifting the finger leaves it as it is and the next press
  // releases it.
  if (toggleMode) latched_ = !latched_;
}

void TouchButton::Report(TouchOutput& out) {
  if (!pressed()) return;
  if (!buttonName.empty()) out.buttons.insert(buttonName);
  if (keyCode != KeyCode::None) out.keys.insert(keyCode);
}

void TouchButton::ReleaseAll() {
  TouchControl::ReleaseAll();
  latched_ = false;
}

}  // namespace sl
