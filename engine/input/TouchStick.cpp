/*
 * Makes one finger's position into a direction of length at most 1. PointerDown claims a free
 * stick and sets the origin, PointerDrag measures again for that finger alone, and PointerUp or
 * ReleaseAll frees it. Report sends the stored value again on every call while the finger rests;
 * an owner_ of -2 means nobody steers.
 */
#include "engine/input/TouchStick.h"

namespace sl {

void TouchStick::Reflect(TypeBuilder<TouchStick>& t) {
  t.Field("horizontalAxis", &TouchStick::horizontalAxis)
      .Field("verticalAxis", &TouchStick::verticalAxis)
      .Enum("upKey", &TouchStick::upKey, SL_KEYCODE_NAMES)
      .Enum("downKey", &TouchStick::downKey, SL_KEYCODE_NAMES)
      .Enum("leftKey", &TouchStick::leftKey, SL_KEYCODE_NAMES)
      .Enum("rightKey", &TouchStick::rightKey, SL_KEYCODE_NAMES)
      .Field("keyThreshold", &TouchStick::keyThreshold)
      .Field("deadZone", &TouchStick::deadZone)
      .Field("dynamicOrigin", &TouchStick::dynamicOrigin);
}

void TouchStick::Track(const Vector2& p) {
  Rect r = screenRect();
  // The floor of 1 keeps an empty rectangle from dividing by zero. A 200 by 160 stick has radius
  // 80, so 40 to the right reads (0.5, 0).
  float radius = Mathf::Max(1.0f, Mathf::Min(r.width, r.height) * 0.5f);
  Vector2 v = (p - origin_) / radius;
  float m = v.magnitude();
  if (m > 1.0f) v = v / m;
  if (m < deadZone) v = Vector2::zero;
  value_ = v;
}

void TouchStick::PointerDown(int pointerId, const Vector2& p) {
  TouchControl::PointerDown(pointerId, p);
  if (owner_ != -2) return;
  owner_ = pointerId;
  origin_ = dynamicOrigin ? p : screenRect().center();
  Track(p);
}

void TouchStick::PointerDrag(int pointerId, const Vector2& p, const Vector2&) {
  if (pointerId == owner_) Track(p);
}

void TouchStick::PointerUp(int pointerId, const Vector2& p) {
  TouchControl::PointerUp(pointerId, p);
  if (pointerId != owner_) return;
  owner_ = -2;
  value_ = Vector2::zero;
}

void TouchStick::Report(TouchOutput& out) {
  if (owner_ == -2) return;
  if (!horizontalAxis.empty()) out.axes[horizontalAxis] += value_.x;
  if (!verticalAxis.empty()) out.axes[verticalAxis] += value_.y;
  // The axes are tested apart, so (0.7, 0.7) holds both the up and the right key.
  if (value_.y >= keyThreshold && upKey != KeyCode::None) out.keys.insert(upKey);
  if (value_.y <= -keyThreshold && downKey != KeyCode::None) out.keys.insert(downKey);
  if (value_.x <= -keyThreshold && leftKey != KeyCode::None) out.keys.insert(leftKey);
  if (value_.x >= keyThreshold && rightKey != KeyCode::None) out.keys.insert(rightKey);
}

void TouchStick::ReleaseAll() {
  TouchControl::ReleaseAll();
  owner_ = -2;
  value_ = Vector2::zero;
}

}  // namespace sl
