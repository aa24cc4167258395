/*
 * Turns the bot's decisions into finger and axis events on the live input script. One finger holds
 * the aim control and another does the tapping, so aiming and tapping can overlap. Every tap ends
 * in TapAt, which refuses while the last one is under way. Tick must run once a frame, since both
 * the tap lock and the check on the held aim count in its frames.
 */
#include "game/bot/BotHands.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace sl::game {

namespace {
TouchControl* ControlNamed(const std::string& objectName) {
  for (TouchControl* c : TouchControls::All())
    if (c->gameObject()->activeInHierarchy() && c->gameObject()->name() == objectName) return c;
  return nullptr;
}
}  // namespace

Vector2 BotHands::Centre(const Rect& r) { return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f); }

void BotHands::Look(float x, float y) {
  // Only changes are sent, so the input script has to keep an axis at its last value until a call
  // differs.
  if (x == lastX_ && y == lastY_) return;
  InputScript::Live().Now().SetAxis("Mouse X", x).SetAxis("Mouse Y", y);
  lastX_ = x;
  lastY_ = y;
}

void BotHands::HoldAim(bool hold) {
  if (hold && aimHeld_ && aimFrames_ > kTapFrames) {
    // The control was switched off under the finger (a cut away) and forgot it: lift and press again.
    TouchButton* aim = TouchControls::FindButton("Fire2");
    if (aim && !aim->pressed()) {
      InputScript::Live().Now().TouchUp(kAimFinger, aimPoint_);
      aimHeld_ = false;
      // The new press comes with the next call that holds, so a caller must keep calling while it
      // wants the aim.
      return;
    }
  }
  if (hold == aimHeld_) return;
  if (hold) {
    TouchButton* aim = TouchControls::FindButton("Fire2");
    // aimHeld_ stays false, so the next call tries again.
    if (!aim) return;
    aimPoint_ = Centre(aim->screenRect());
    InputScript::Live().Now().TouchDown(kAimFinger, aimPoint_);
    aimFrames_ = 0;
  } else {
    // Lifts where the finger went down, which works even if the control has since moved or gone.
    InputScript::Live().Now().TouchUp(kAimFinger, aimPoint_);
  }
  aimHeld_ = hold;
}

bool BotHands::TapAt(const Vector2& point) {
  if (tapBusy_ > 0) return false;
  InputScript::Live().Now().TapAt(kTapFinger, point);
  // The next tap is accepted after four Ticks; until then callers get false and may retry.
  tapBusy_ = kTapFrames;
  return true;
}

bool BotHands::TapControl(const std::string& buttonName) {
  TouchButton* b = TouchControls::FindButton(buttonName);
  if (!b || !b->gameObject()->activeInHierarchy()) return false;
  return TapAt(Centre(b->screenRect()));
}

bool BotHands::TapControlNamed(const std::string& objectName) {
  TouchControl* c = ControlNamed(objectName);
  if (!c) return false;
  return TapAt(Centre(c->screenRect()));
}

bool BotHands::TapButton(Button* button) {
  if (!button) return false;
  auto* rt = button->GetComponent<RectTransform>();
  Rect r;
  if (!rt || !rt->GetScreenRect(r)) return false;
  return TapAt(Centre(r));
}

void BotHands::Tick() {
  if (tapBusy_ > 0) --tapBusy_;
  ++aimFrames_;
}

void BotHands::ReleaseAll() {
  HoldAim(false);
  Look(0.0f, 0.0f);
}

}  // namespace sl::game
