#pragma once
// A rigid body: gives the colliders on its object (and on children without a rigidbody of their
// own) mass, velocity and a response to forces. A dynamic body drives its transform after each
// physics step; a kinematic body follows its transform and pushes dynamic bodies out of its way.
// Forces and impulses are applied at the next physics step.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace sl {

struct BodyRecord;

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,          // mass * distance / time^2, applied over one step
  Acceleration,   // distance / time^2, applied over one step whatever the mass
  Impulse,        // mass * distance / time, at once
  VelocityChange  // distance / time, at once whatever the mass
};

// Axes a body may not move along or turn about; flags combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Discrete only tests where a body ends each step; the continuous modes also sweep a fast body
// (one that moves more than its own inner radius in a step) so that it cannot pass through thin
// walls.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody final : public Component {
  SL_OBJECT(Rigidbody, Component)

 public:
  // [Units: kg, > 0]
  float mass() const { return mass_; }
  void SetMass(float m);
  // Linear damping per second [Limit: >= 0]: each step scales velocity by max(0, 1 - drag * dt).
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  // A kinematic body ignores forces and follows its transform.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool f);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode m);

  // [Units: world per second] as of the last step, or as last set.
  const Vector3& velocity() const { return velocity_; }
  void SetVelocity(const Vector3& v);
  // [Units: radians per second] about the world axes.
  const Vector3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& w);

  // The body's pose is its transform's world pose.
  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports the body (no sweep, velocity kept).
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  // Moves the body to p at the next step; a kinematic body sweeps there and pushes what it meets.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);
  // Centre of mass in world space: the middle of the body's solid colliders.
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // A force given in the body's local axes.
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // [Units: torque about the world axes]
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: also turns the body about its centre of mass.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // A push away from an explosion: `force` at the centre falling linearly to nothing at `radius`
  // (measured to the body's centre of mass; radius 0 pushes fully at any distance), along the
  // line from the centre lowered by `upwardsModifier` to the body. Nothing past the radius.
  void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Puts the body to sleep until something touches it or it is woken. A dynamic body also falls
  // asleep by itself once its kinetic energy stays below about 0.005 J/kg for half a second.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsScene;
  friend class PhysicsContacts;
  void Changed();
  // Tells the world there is input for the next step.
  void Input();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Continuous;

  Vector3 velocity_;
  Vector3 angularVelocity_;
  // Work for the next step, in world axes.
  bool velocitySet_ = false;
  Vector3 force_, torque_, impulse_, angularImpulse_, deltaV_, deltaW_;
  bool moveSet_ = false, moveRotSet_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  int sleepRequest_ = 0;  // -1 wake, 1 sleep
  bool sleeping_ = false;
  Vector3 centerOfMass_;  // in the transform's axes, world units from its origin
  BodyRecord* record_ = nullptr;
};

}  // namespace sl
