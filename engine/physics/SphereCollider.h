#pragma once
// A sphere collider; the radius is scaled by the largest axis of the transform's scale.
#include "engine/physics/Collider.h"

namespace sl {

class SphereCollider final : public Collider {
  SL_OBJECT(SphereCollider, Collider)

 public:
  // [Units: local, >= 0]
  float radius() const { return radius_; }
  void SetRadius(float r);
  ColliderShape shape() const override { return ColliderShape::Sphere; }

 private:
  friend class PhysicsWorld;
  float radius_ = 0.5f;
};

}  // namespace sl
