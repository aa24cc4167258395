#pragma once
// A box collider: an oriented box of `size` around the collider's centre, scaled by the transform.
#include "engine/physics/Collider.h"

namespace sl {

class BoxCollider final : public Collider {
  SL_OBJECT(BoxCollider, Collider)

 public:
  // Full edge lengths of the box [Units: local, each >= 0].
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s);
  ColliderShape shape() const override { return ColliderShape::Box; }

 private:
  friend class PhysicsWorld;
  Vector3 size_ = Vector3::one;
};

}  // namespace sl
