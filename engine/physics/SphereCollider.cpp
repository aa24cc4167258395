/*
 * Exposes the radius to reflection and calls ShapeChanged after each SetRadius.
 */
#include "engine/physics/SphereCollider.h"

namespace sl {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius_); }

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

}  // namespace sl
