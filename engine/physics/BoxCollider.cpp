/*
 * Stores the box's edge lengths and reports each SetSize through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

namespace sl {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size_); }

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  ShapeChanged();
}

}  // namespace sl
