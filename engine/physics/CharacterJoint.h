#pragma once
// A ball joint with limits that holds this object's rigidbody to another (a ragdoll bone to its
// parent bone). The joint sits at `anchor` in this object's local space; swing and twist are
// limited about the pose the two bodies have when the joint is made, which happens again
// whenever either body switches between kinematic and dynamic, so a ragdoll starts from the pose
// it had when it went limp. The two bodies do not collide with each other unless
// enableCollision is set.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {

class Rigidbody;
struct JointRecord;

class CharacterJoint final : public Component {
  SL_OBJECT(CharacterJoint, Component)

 public:
  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* rb);
  // [Units: local]
  const Vector3& anchor() const { return anchor_; }
  void SetAnchor(const Vector3& a);
  // Largest swing away from the joint's axis [Units: degrees, 0-180].
  float swingLimit() const { return swingLimit_; }
  void SetSwingLimit(float degrees);
  // Largest twist about the joint's axis either way [Units: degrees, 0-180].
  float twistLimit() const { return twistLimit_; }
  void SetTwistLimit(float degrees);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool e);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsScene;
  friend class PhysicsContacts;
  void Changed();
  ObjectRef<Rigidbody> connectedBody_;
  Vector3 anchor_;
  float swingLimit_ = 45.0f;
  float twistLimit_ = 30.0f;
  bool enableCollision_ = false;
  JointRecord* record_ = nullptr;
};

}  // namespace sl
