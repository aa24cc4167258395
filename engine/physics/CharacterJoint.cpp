/*
 * Holds a joint's settings and tells the physics world when they change. Enabling adds the joint
 * to the world; disabling or destroying removes it. Setters store the value first and then call
 * Changed, so the world finds the new value on the joint.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sl {

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
  t.Field("connectedBody", &CharacterJoint::connectedBody_);
  t.Field("anchor", &CharacterJoint::anchor_);
  t.Field("swingLimit", &CharacterJoint::swingLimit_);
  t.Field("twistLimit", &CharacterJoint::twistLimit_);
  t.Field("enableCollision", &CharacterJoint::enableCollision_);
}

// Does nothing while the joint has no record, so setters can be called before it is enabled.
void CharacterJoint::Changed() {
  if (record_) PhysicsWorld::Get().JointChanged(this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* rb) {
  connectedBody_ = rb;
  Changed();
}
void CharacterJoint::SetAnchor(const Vector3& a) {
  anchor_ = a;
  Changed();
}
void CharacterJoint::SetSwingLimit(float degrees) {
  // Values outside the range are clamped: 200 is stored as 180, -5 as 0.
  swingLimit_ = Mathf::Clamp(degrees, 0.0f, 180.0f);
  Changed();
}
void CharacterJoint::SetTwistLimit(float degrees) {
  twistLimit_ = Mathf::Clamp(degrees, 0.0f, 180.0f);
  Changed();
}
void CharacterJoint::SetEnableCollision(bool e) {
  enableCollision_ = e;
  Changed();
}

void CharacterJoint::OnEnable() { PhysicsWorld::Get().AddJoint(this); }
void CharacterJoint::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(this);
}
void CharacterJoint::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(this);
}

}  // namespace sl
