#pragma once
// Turns a soldier's navigation and aim into animation: feeds the locomotion parameters, lets
// root motion drive the agent, turns the body, bends the spine so the gun points at the
// soldier's personalTarget, measures how far off target the gun is, and lowers the gun for a
// while when the aim cannot be reached.
#include "engine/animation/RootMotionReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Quaternion.h"

namespace sl {
class Animator;
class NavMeshAgent;
}

namespace sl::game {

class StateController;

class EnemyAnimation : public Component, public RootMotionReceiver {
  SL_OBJECT(EnemyAnimation, Component)

 public:
  ObjectRef<Animator> anim;
  float currentAimAngleGap = 0.0f;  // gun's firing direction to personalTarget [Units: degrees]
  ObjectRef<Transform> gunMuzzle;
  float angularSpeed = 0.0f;        // turn rate fed to the animator [Units: radians/s]
  ObjectRef<StateController> controller;
  ObjectRef<NavMeshAgent> nav;
  bool pendingAim = false;          // raise the gun once facing the target
  ObjectRef<Transform> hips, spine;
  Vector3 initialRootRotation, initialHipsRotation, initialSpineRotation;  // rest pose [Units: Euler degrees]
  Quaternion lastRotation;          // last accepted spine aim
  float timeCountAim = 0.0f;        // [Units: s]
  float timeCountGuard = 0.0f;      // [Units: s]
  float turnSpeed = 25.0f;          // body turn factor while strafing

  // Largest spine turn from the hips that is followed, and the one past which the gun goes down.
  static constexpr float kSpineLimit = 60.0f;
  static constexpr float kUnstuckLimit = 70.0f;

  // Gun down now and no pending raise.
  void AbortPendingAim();
  // Raise the gun once the body faces the target.
  void ActivatePendingAim();
  // Writes "Speed", "AngularSpeed", "H" and "V" (damped).
  void Setup(float speed, float angle, const Vector3& strafeDirection);
  // The locomotion step of each frame.
  void NavAnimSetup();

  void Awake() override;
  void Update() override;
  void OnAnimatorMove() override;
  void LateUpdate() override;

 private:
  ObjectRef<Transform> leftUpperArm_;
};

}  // namespace sl::game
