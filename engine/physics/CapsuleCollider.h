#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis. `height` is the
// full length end to end (at least 2 * radius); `direction` picks the axis: 0 X, 1 Y, 2 Z.
#include "engine/physics/Collider.h"

namespace sl {

class CapsuleCollider final : public Collider {
  SL_OBJECT(CapsuleCollider, Collider)

 public:
  // [Units: local, >= 0]
  float radius() const { return radius_; }
  void SetRadius(float r);
  // End to end [Units: local]; below 2 * radius the capsule is a sphere.
  float height() const { return height_; }
  void SetHeight(float h);
  // [Limit: 0, 1 or 2]
  int direction() const { return direction_; }
  void SetDirection(int axis);
  ColliderShape shape() const override { return ColliderShape::Capsule; }

 private:
  friend class PhysicsWorld;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace sl
