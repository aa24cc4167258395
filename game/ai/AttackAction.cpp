/*
 * Drives a soldier's gun while its state is current. Each tick Act asks CanShoot and, on a yes,
 * moves Shoot one step on; at the start of a cycle Shoot calls CastShot, whose ray result DoShot
 * turns into effects and damage. Progress is kept in the controller's variables, since one action
 * asset serves several soldiers. OnEnableAction has to run before the first Act of a state, to
 * draw the burst and restart the start delay.
 */
#include "game/ai/AttackAction.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ai/ClassStats.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"
#include "game/weapon/HealthManager.h"

namespace sl::game {

void AttackAction::Reflect(TypeBuilder<AttackAction>& t) {
  t.Field("startShootDelay", &AttackAction::startShootDelay).Field("aimAngleGap", &AttackAction::aimAngleGap);
}

void AttackAction::Act(StateController* controller) {
  controller->focusSight = true;
  if (CanShoot(controller)) Shoot(controller);
  controller->variables.blindEngageTimer += Time::deltaTime;
}

void AttackAction::OnEnableAction(StateController* controller) {
  EnemyVariables& v = controller->variables;
  // The burst is drawn from half of maximumBurst upwards: a maximum of 8 starts the range at 4.
  v.shotsInRound = static_cast<float>(Random::Range(controller->maximumBurst / 2, controller->maximumBurst));
  v.currentShots = 0.0f;
  v.startShootTimer = 0.0f;
  // A trigger still set from earlier would play a shot animation before any bullet leaves.
  if (Animator* a = controller->anim()) a->ResetTrigger("Shooting");
  controller->SetCrouch(false);
  v.waitInCoverTimer = 0.0f;
  if (EnemyAnimation* a = controller->enemyAnimation.get()) a->ActivatePendingAim();
}

bool AttackAction::CanShoot(StateController* controller) {
  if (!controller->Aiming()) return false;
  EnemyAnimation* anim = controller->enemyAnimation.get();
  Transform* muzzle = anim ? anim->gunMuzzle.get() : nullptr;
  // A wide angle still passes when the target is within 0.5 of the muzzle (0.25 squared). Without
  // a muzzle the distance counts as infinite and the shot is refused; without an enemyAnimation
  // the angle isn't tested.
  if (anim && anim->currentAimAngleGap >= aimAngleGap) {
    float sqr = muzzle ? (controller->personalTarget - muzzle->position()).sqrMagnitude() : Mathf::Infinity;
    if (sqr > 0.25f) return false;
  }
  // A delay of 0.2 with reactionTime 1.5 takes 0.3 seconds. The timer only grows here and is
  // zeroed on entering the state, so the delay is served once per entry.
  if (controller->variables.startShootTimer < startShootDelay * controller->difficulty.reactionTime) {
    controller->variables.startShootTimer += Time::deltaTime;
    return false;
  }
  return true;
}

void AttackAction::Shoot(StateController* controller) {
  EnemyVariables& v = controller->variables;
  const float rate = controller->classStats ? controller->classStats->shotRateFactor : 1.0f;
  // An exact 0 marks the start of a cycle. At 0.03 s a frame and rate 1, frame 1 fires and leaves
  // 0.03, frame 6 leaves 0.18, frame 7 finds that above 0.16 and resets, and frame 8 fires again.
  // The timeScale test matters because a paused frame adds nothing to the timer, so it would stay
  // 0 and fire every frame.
  if (Time::timeScale > 0.0f && v.shotTimer == 0.0f) {
    if (Animator* a = controller->anim()) a->SetTrigger("Shooting");
    CastShot(controller);
    v.shotTimer += rate * Time::deltaTime;
  } else if (v.shotTimer >= 2.0f * Time::deltaTime + 0.1f) {
    controller->bullets = Mathf::Max(controller->bullets - 1, 0);
    v.currentShots += 1.0f;
    v.shotTimer = 0.0f;
  } else {
    v.shotTimer += rate * Time::deltaTime;
  }
}

void AttackAction::CastShot(StateController* controller) {
  EnemyAnimation* anim = controller->enemyAnimation.get();
  Transform* muzzle = anim ? anim->gunMuzzle.get() : nullptr;
  // An infinite personalTarget gives no usable direction, so no ray is cast; the cycle in Shoot
  // runs on regardless.
  if (!muzzle || !controller->generalStats || controller->personalTarget.IsInfinite()) return;
  const float e = controller->GunShotErrorRate * controller->difficulty.aimError;
  Transform* self = controller->transform();
  // The offset is added to a unit direction, so the spread is an angle and widens with distance:
  // with e at 0.05 a shot strays up to about 0.5 sideways at 10 units, and as much vertically.
  Vector3 offset = self->right() * Random::Range(-e, e) + self->up() * Random::Range(-e, e);
  Vector3 dir = ((controller->personalTarget - muzzle->position()).normalized() + offset).normalized();
  const Vector3 from = muzzle->position();
  RaycastHit hit;
  if (Physics::Raycast(from, dir, hit, controller->viewRadius, controller->generalStats->shotMask)) {
    Transform* struck = hit.transform();
    // The root's layer decides, so a hit on a child collider of a target counts as organic
    // whatever the child's own layer.
    bool organic = controller->generalStats->targetMask.Contains(struck->root()->gameObject()->layer());
    DoShot(controller, dir, hit.point, hit.normal, organic, struck);
  } else {
    // The null target makes DoShot skip damage and surface effects, leaving flash, tracer and
    // sound.
    DoShot(controller, dir, from + dir * kMissDistance, Vector3::zero, false, nullptr);
  }
}

void AttackAction::DoShot(StateController* controller, const Vector3& direction, const Vector3& hitPoint,
                          const Vector3& hitNormal, bool organic, Transform* target) {
  EnemyAnimation* anim = controller->enemyAnimation.get();
  Transform* muzzle = anim ? anim->gunMuzzle.get() : nullptr;
  const ClassStats* cs = controller->classStats.get();
  if (!muzzle || !cs) return;
  if (cs->muzzleFlash)
    if (GameObject* flash = cs->muzzleFlash->Instantiate(muzzle)) {
      flash->transform()->SetLocalPosition(Vector3::zero);
      flash->transform()->SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
      DestroyFlash(flash);
    }
  if (cs->shot)
    if (GameObject* tracer = cs->shot->Instantiate(muzzle)) {
      tracer->transform()->SetPosition(muzzle->position() - muzzle->right() * 0.5f);
      tracer->transform()->SetRotation(Quaternion::LookRotation(direction));
    }
  if (target && organic) {
    // The HealthManager must sit on the struck object itself; its parents aren't searched. A
    // bulletDamage of 10 at difficulty 1.5 deals 15.
    if (HealthManager* h = target->gameObject()->GetComponent<HealthManager>())
      h->TakeDamage(hitPoint, direction, cs->bulletDamage * controller->difficulty.damage,
                    target->gameObject()->GetComponent<Collider>(),
                    controller->gameObject());
  }
  if (target && !organic) {
    // Lifted 0.01 off the surface so that the hole doesn't flicker against it, and turned so that
    // its up axis follows the normal.
    if (cs->bulletHole) cs->bulletHole->Instantiate(hitPoint + hitNormal * 0.01f, Quaternion::FromToRotation(Vector3::up, hitNormal));
    if (cs->sparks) cs->sparks->Instantiate(hitPoint, Quaternion::identity);
  }
  if (cs->shotSound) AudioSource::PlayClipAtPoint(cs->shotSound, muzzle->position(), kSoundVolume);
}

void AttackAction::DestroyFlash(GameObject* flash) { Object::Destroy(flash, kFlashTime); }

}  // namespace sl::game
