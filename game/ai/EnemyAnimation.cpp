/*
 * Runs a soldier's movement as a loop between agent and animator. In Update the agent's desired
 * velocity becomes animator parameters; in OnAnimatorMove the resulting root motion becomes the
 * agent's velocity. LateUpdate then bends the spine over the finished pose, towards personalTarget
 * when aiming. The StateController holds the shared switches: focusSight chooses what the body
 * turns to, Strafing who rotates it, and Aiming which spine pose applies. A request to raise the
 * gun waits in pendingAim until the locomotion step finds the body facing the right way.
 */
#include "game/ai/EnemyAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/ClassStats.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

namespace {
// Turning is about the up axis: a target above or below does not count as off to the side.
Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

// The sign tells a left turn from a right one, which the animator needs to pick the side.
float TurnAngle(const Vector3& forward, const Vector3& to) {
  return Vector3::SignedAngle(Flat(forward), Flat(to), Vector3::up);
}
}  // namespace

void EnemyAnimation::Reflect(TypeBuilder<EnemyAnimation>& t) {
  t.Field("anim", &EnemyAnimation::anim)
      .Field("currentAimAngleGap", &EnemyAnimation::currentAimAngleGap)
      .Field("gunMuzzle", &EnemyAnimation::gunMuzzle)
      .Field("angularSpeed", &EnemyAnimation::angularSpeed)
      .Field("controller", &EnemyAnimation::controller)
      .Field("nav", &EnemyAnimation::nav)
      .Field("pendingAim", &EnemyAnimation::pendingAim)
      .Field("hips", &EnemyAnimation::hips)
      .Field("spine", &EnemyAnimation::spine)
      .Field("initialRootRotation", &EnemyAnimation::initialRootRotation)
      .Field("initialHipsRotation", &EnemyAnimation::initialHipsRotation)
      .Field("initialSpineRotation", &EnemyAnimation::initialSpineRotation)
      .Field("lastRotation", &EnemyAnimation::lastRotation)
      .Field("timeCountAim", &EnemyAnimation::timeCountAim)
      .Field("timeCountGuard", &EnemyAnimation::timeCountGuard)
      .Field("turnSpeed", &EnemyAnimation::turnSpeed);
  t.Method("AbortPendingAim", &EnemyAnimation::AbortPendingAim)
      .Method("ActivatePendingAim", &EnemyAnimation::ActivatePendingAim);
}

// Caches the parts and records the rest pose of hips and spine, which LateUpdate needs to turn a
// look direction into bone rotations.
void EnemyAnimation::Awake() {
  controller = GetComponent<StateController>();
  nav = GetComponent<NavMeshAgent>();
  anim = GetComponent<Animator>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
  // The body's rotation is written by this class; the agent would otherwise turn it as well.
  if (NavMeshAgent* n = nav.get()) n->updateRotation = false;
  Animator* a = anim.get();
  if (a) {
    hips = a->GetBoneTransform(HumanBodyBones::Hips);
    spine = a->GetBoneTransform(HumanBodyBones::Spine);
    leftUpperArm_ = a->GetBoneTransform(HumanBodyBones::LeftUpperArm);
  }
  if (Transform* h = hips.get()) {
    // Hips directly below this object have no skeleton root in between, so there is no extra
    // rotation to account for.
    initialRootRotation = h->parent() == transform() ? Vector3::zero : h->parent()->localEulerAngles();
    initialHipsRotation = h->localEulerAngles();
    lastRotation = h->rotation();
  }
  if (Transform* s = spine.get()) initialSpineRotation = s->localEulerAngles();
  if (a) {
    a->SetTrigger("ChangeWeapon");
    StateController* c = controller.get();
    a->SetInteger("Weapon", c && c->classStats ? c->classStats->weaponType : 0);
    if (Transform* hand = a->GetBoneTransform(HumanBodyBones::RightHand)) {
      for (Transform* child : hand->children()) {
        if (Transform* m = child->Find("muzzle")) {
          gunMuzzle = m;
          break;
        }
      }
    }
  }
  // Keeps physics from moving the bones while the animation poses them.
  for (Rigidbody* rb : GetComponentsInChildren<Rigidbody>(true)) rb->SetIsKinematic(true);
}

void EnemyAnimation::AbortPendingAim() {
  pendingAim = false;
  if (StateController* c = controller.get()) c->SetAiming(false);
}

// Merely records the wish; NavAnimSetup calls SetAiming later, once its conditions hold.
void EnemyAnimation::ActivatePendingAim() { pendingAim = true; }

void EnemyAnimation::Update() { NavAnimSetup(); }

void EnemyAnimation::NavAnimSetup() {
  StateController* c = controller.get();
  NavMeshAgent* n = nav.get();
  if (!c || !n || !c->generalStats) return;
  Transform* t = transform();
  const Vector3 desired = n->desiredVelocity();
  const Vector3 forward = t->forward();
  // The share of the wanted velocity along the facing: a speed of 4 at 60 degrees to the side
  // gives 2. Being a magnitude, it carries no sign.
  const float speed = Vector3::Project(desired, forward).magnitude();
  float angle = 0.0f;
  // Without focus the body turns to where it is going, and a standing agent asks for no turn.
  if (!c->focusSight) {
    angle = Flat(desired).sqrMagnitude() == 0.0f ? 0.0f : TurnAngle(forward, desired);
  } else if (!c->personalTarget.IsInfinite()) {
    const Vector3 toTarget = c->personalTarget - t->position();
    angle = TurnAngle(forward, toTarget);
    if (c->Strafing() && Flat(toTarget).sqrMagnitude() > 0.0f)
      t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(Flat(toTarget)), turnSpeed * Time::time));
  }
  // Small angles are finished by snapping to the heading and reporting zero, since a turn
  // animation would swing back and forth around it.
  if (!c->Strafing() && Mathf::Abs(angle) < c->generalStats->angleDeadzone) {
    if (Flat(desired).sqrMagnitude() > 0.0f) t->SetRotation(Quaternion::LookRotation(Flat(desired)));
    angle = 0.0f;
    if (pendingAim && c->focusSight) {
      c->SetAiming(true);
      pendingAim = false;
    }
  }
  // The inverse rotation brings the world direction into the body's frame: a soldier facing and
  // moving along world x gets (0,0,1), which is straight ahead.
  Setup(speed, angle, t->rotation().Inverse() * desired.normalized());
}

void EnemyAnimation::Setup(float speed, float angle, const Vector3& strafeDirection) {
  StateController* c = controller.get();
  if (!c || !c->generalStats) return;
  const GeneralStats& g = *c->generalStats;
  // Degrees become radians, spread over the response time: 90 degrees with a time of 0.6 s gives
  // about 2.62 radians/s.
  angularSpeed = angle * Mathf::PI / 180.0f / g.angleResponseTime;
  Animator* a = anim.get();
  if (!a) return;
  const float dt = Time::deltaTime;
  a->SetFloat("Speed", speed, g.speedDampTime, dt);
  a->SetFloat("AngularSpeed", angularSpeed, g.angularSpeedDampTime, dt);
  a->SetFloat("H", strafeDirection.x, g.speedDampTime, dt);
  a->SetFloat("V", strafeDirection.z, g.speedDampTime, dt);
}

void EnemyAnimation::OnAnimatorMove() {
  Animator* a = anim.get();
  NavMeshAgent* n = nav.get();
  // A paused game has a zero deltaTime, and the division below would break on it.
  if (!a || !n || !(Time::timeScale > 0.0f) || !(Time::deltaTime > 0.0f)) return;
  // Displacement over time is velocity: 0.05 in a frame of 0.02 s gives 2.5 per second.
  n->SetVelocity(a->deltaPosition() / Time::deltaTime);
  StateController* c = controller.get();
  // While strafing, NavAnimSetup turns the body to the target, and the root rotation would undo
  // that.
  if (!c || !c->Strafing()) transform()->SetRotation(a->rootRotation());
}

// Must run after the animator has posed the skeleton, or the pose would overwrite these bone
// changes.
void EnemyAnimation::LateUpdate() {
  StateController* c = controller.get();
  Transform* h = hips.get();
  Transform* s = spine.get();
  if (!c || !h || !s || !c->classStats) return;
  const ClassStats& cs = *c->classStats;
  Transform* arm = leftUpperArm_.get();
  if (!c->Aiming()) {
    // Keeps the start of the next aim at the current hips, so that raising the gun blends from
    // there.
    lastRotation = h->rotation();
    // The aim offset fades out as the count grows from 0 to 1: at 0.25 about three quarters of it
    // remain.
    s->SetRotation(s->rotation() * Quaternion::Slerp(Quaternion::Euler(cs.aimOffset), Quaternion::identity, timeCountGuard));
    timeCountGuard += Time::deltaTime;
    if (arm) arm->SetLocalEulerAngles(arm->localEulerAngles() + cs.leftArmGuard);
    return;
  }
  if (c->personalTarget.IsInfinite()) return;
  // The order matters, as quaternion products do not commute: the look direction first, then the
  // rest rotations of root and hips, then the weapon's offset.
  const Quaternion goal = Quaternion::LookRotation(c->personalTarget - s->position()) *
                          Quaternion::Euler(initialRootRotation) * Quaternion::Euler(initialHipsRotation) *
                          Quaternion::Euler(cs.aimOffset);
  // The count is the blend weight, so at 0 the result is lastRotation itself.
  const Quaternion aim = Quaternion::Slerp(lastRotation, goal, timeCountAim);
  const float fromHips = Quaternion::Angle(aim, h->rotation());
  // An aim within the limit is accepted and becomes the start of the next blend.
  if (fromHips <= kSpineLimit) {
    s->SetRotation(aim * Quaternion::Euler(initialSpineRotation));
    lastRotation = aim;
    timeCountAim += Time::deltaTime;
  } else {
    // A count of 0 means the held aim itself is too far from the hips. At 65 degrees it is merely
    // held; past 70 the gun is lowered for a while.
    if (timeCountAim == 0.0f && fromHips > kUnstuckLimit) c->UnstuckAim(1.0f);
    s->SetRotation(lastRotation * Quaternion::Euler(initialSpineRotation));
    // Restarts the blend from the last accepted aim.
    timeCountAim = 0.0f;
  }
  if (Transform* m = gunMuzzle.get())
    currentAimAngleGap = Vector3::Angle(c->personalTarget - m->position(), -m->right());
  // The fade of the guard pose starts afresh when the gun next goes down.
  timeCountGuard = 0.0f;
  if (arm) arm->SetLocalEulerAngles(arm->localEulerAngles() + cs.leftArmAim);
}

}  // namespace sl::game
