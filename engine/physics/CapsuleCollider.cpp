/*
 * Stores the capsule's measures and reports each set through ShapeChanged, even when the value is
 * the same.
 */
#include "engine/physics/CapsuleCollider.h"

namespace sl {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("radius", &CapsuleCollider::radius_);
  t.Field("height", &CapsuleCollider::height_);
  t.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Out-of-range axes go to the nearest end: -1 becomes 0, 5 becomes 2.
  direction_ = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  ShapeChanged();
}

}  // namespace sl
