/*
 * Holds a rigidbody's settings and gathers its forces, velocities and moves until the next physics
 * step. Setters that need the Bullet body rebuilt go through Changed, while per-step input goes
 * through Input. Both notify the world only while the body has a record; without one the values
 * just stay in the fields. Enabling registers the body, and disabling or destroying it takes it
 * out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace sl {

// The fields are bound directly, so values set through reflection do not pass through the setters
// and their clamps.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass_);
  t.Field("drag", &Rigidbody::drag_);
  t.Field("angularDrag", &Rigidbody::angularDrag_);
  t.Field("useGravity", &Rigidbody::useGravity_);
  t.Field("isKinematic", &Rigidbody::isKinematic_);
  t.Enum("constraints", &Rigidbody::constraints_,
         {{"None", RigidbodyConstraints::None},
          {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
          {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
          {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
          {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
          {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
          {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
          {"FreezePosition", RigidbodyConstraints::FreezePosition},
          {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
          {"FreezeAll", RigidbodyConstraints::FreezeAll}});
  t.Enum("collisionDetectionMode", &Rigidbody::collisionDetectionMode_,
         {{"Discrete", CollisionDetectionMode::Discrete},
          {"Continuous", CollisionDetectionMode::Continuous},
          {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
          {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
}

void Rigidbody::Changed() {
  // Testing record_ first also keeps Get from making a world just for an unregistered body.
  if (record_) PhysicsWorld::Get().BodyChanged(this);
}

void Rigidbody::Input() {
  if (record_) PhysicsWorld::Get().BodyInput(this);
}

void Rigidbody::SetMass(float m) {
  // Keeps the mass above zero; NaN fails the comparison and becomes the minimum as well.
  mass_ = m > 1e-7f ? m : 1e-7f;
  Changed();
}
void Rigidbody::SetDrag(float d) { drag_ = d > 0.0f ? d : 0.0f; }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = d > 0.0f ? d : 0.0f; }
void Rigidbody::SetUseGravity(bool g) {
  // An unchanged value returns early, which spares a rebuild.
  if (useGravity_ == g) return;
  useGravity_ = g;
  Changed();
}
void Rigidbody::SetIsKinematic(bool k) {
  if (isKinematic_ == k) return;
  isKinematic_ = k;
  Changed();
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  Changed();
}
void Rigidbody::SetFreezeRotation(bool f) {
  // All rotation bits are cleared first and position bits are kept. Passing false therefore also
  // releases a single axis frozen through SetConstraints.
  int bits = static_cast<int>(constraints_) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
  if (f) bits |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
  SetConstraints(static_cast<RigidbodyConstraints>(bits));
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
  collisionDetectionMode_ = m;
  Changed();
}

void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  // Linear and angular velocity share this one flag.
  velocitySet_ = true;
  sleeping_ = false;
  Input();
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  velocitySet_ = true;
  sleeping_ = false;
  Input();
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetPosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::SetRotation(const Quaternion& q) { transform()->SetRotation(q); }
// Unlike SetPosition, this leaves the transform alone and stores a target for the step; a second
// call before then replaces the first.
void Rigidbody::MovePosition(const Vector3& p) {
  movePosition_ = p;
  moveSet_ = true;
  Input();
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  moveRotation_ = q.normalized();
  moveRotSet_ = true;
  Input();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  const Transform* t = transform();
  // The centre of mass is a local offset that is rotated but not scaled.
  return t->position() + t->rotation() * centerOfMass_;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Multiplied by the mass at the time of the call, so that dividing by it later gives the
    // acceleration back: 3 on a mass of 2 is stored as a force of 6. Calls add up within each of
    // the three sums.
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: deltaV_ += force; break;
  }
  sleeping_ = false;
  Input();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    // Turned into a change of angular velocity at once, which needs no inertia: 10 over a fixed
    // step of 0.02 adds 0.2.
    case ForceMode::Acceleration: deltaW_ += torque * Time::fixedDeltaTime; break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: deltaW_ += torque; break;
  }
  sleeping_ = false;
  Input();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm runs from the centre of mass. A force of 3 along y applied 2 units out along x
  // gives a torque of 6 about z.
  AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (isKinematic_) return;
  Vector3 com = worldCenterOfMass();
  float distance = Vector3::Distance(com, centre);
  if (radius > 0.0f && distance >= radius) return;
  // Falls linearly to zero at the radius: at distance 2 of 8 the body gets 0.75 of the force. A
  // radius of zero or less means no limit and full force. The upwards modifier lowers the centre
  // for the direction only, so the push tilts up while the falloff keeps the true distance.
  float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  Vector3 dir = (com - (centre - Vector3::up * upwardsModifier)).normalized();
  if (dir.sqrMagnitude() == 0.0f) dir = Vector3::up;  // a body at the very centre goes up
  AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Sleep() {
  // The request is 1 for sleep and -1 for waking. The sleeping_ flag changes right away, so
  // IsSleeping answers accordingly before the next step.
  sleepRequest_ = 1;
  sleeping_ = true;
  Input();
}
void Rigidbody::WakeUp() {
  sleepRequest_ = -1;
  sleeping_ = false;
  Input();
}
bool Rigidbody::IsSleeping() const { return sleeping_; }

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() {
  // Find rather than Get, so that teardown does not make a new world.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}
void Rigidbody::OnDestroy() {
  // Harmless after OnDisable, since RemoveBody returns when the record is already null.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

}  // namespace sl
