#pragma once
// The base of every collider: a shape on a game object that the physics world collides, reports
// overlaps with and answers queries against. A collider with no rigidbody on its object or above
// it is static. It takes its object's layer and leaves the world while disabled or inactive.
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

namespace sl {

class Rigidbody;
struct ColliderRecord;

// The kinds of shape a collider can have.
enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
  SL_OBJECT(Collider, Component)

 public:
  // A trigger reports overlaps through OnTriggerEnter/Stay/Exit and never pushes anything.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Centre of the shape in the object's local space [Units: local]; mesh colliders ignore it.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  // World axis-aligned box around the shape, from the transform as it is now.
  Bounds bounds() const;
  // The enabled rigidbody this collider moves with (on its object or the nearest above), or nullptr.
  Rigidbody* attachedRigidbody() const;
  // The point of the shape nearest to p, in world space (p itself when p is inside).
  Vector3 ClosestPoint(const Vector3& p) const;
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Tells the world that the shape's parameters changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class PhysicsScene;
  friend class PhysicsContacts;
  bool isTrigger_ = false;
  Vector3 center_;
  ColliderRecord* record_ = nullptr;  // set while the collider is in the world
};

}  // namespace sl
