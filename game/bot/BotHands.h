#pragma once
// The bot's hands: everything it does goes through the live input script, as a person's
// fingers on the screen would — the look axes, holding the aim control, taps on on-screen
// controls and on UI buttons at their screen rectangles. It never calls into the game.
#include <string>

#include "engine/input/Rect.h"
#include "engine/math/Vector2.h"

namespace sl {
class Button;
class TouchControl;
}  // namespace sl

namespace sl::game {

class BotHands {
 public:
  // Fingers the bot uses: one holds the aim control, one taps.
  static constexpr int kAimFinger = 7;
  static constexpr int kTapFinger = 8;
  static constexpr int kTapFrames = 4;  // frames a tap keeps the tapping finger busy
  static constexpr int kReleaseFrames = 3;  // frames from a tap to its release (a fire control acts then)

  // Look axes from the next frame on ("Mouse X" turns right, "Mouse Y" tilts up).
  void Look(float x, float y);
  // Holds or lets go of the control that reports the aim button ("Fire2").
  void HoldAim(bool hold);
  bool holdingAim() const { return aimHeld_; }
  // Taps the enabled on-screen control reporting this named button; false when there is none
  // on screen or the tapping finger is still busy.
  bool TapControl(const std::string& buttonName);
  // Taps the enabled on-screen control named `objectName` (such as "Reload").
  bool TapControlNamed(const std::string& objectName);
  // Taps a UI button at the centre of its screen rectangle.
  bool TapButton(Button* button);
  // Taps a screen point (pixels from the bottom left).
  bool TapAt(const Vector2& point);
  // Frame bookkeeping: call once a frame before deciding.
  void Tick();
  bool tapBusy() const { return tapBusy_ > 0; }
  // Lets go of everything and zeroes the axes.
  void ReleaseAll();

  // The centre of a control's or a button's screen rectangle.
  static Vector2 Centre(const Rect& r);

 private:
  bool aimHeld_ = false;
  Vector2 aimPoint_;
  int tapBusy_ = 0;
  int aimFrames_ = 0;  // frames since the aim finger went down
  float lastX_ = 0.0f, lastY_ = 0.0f;
};

}  // namespace sl::game
