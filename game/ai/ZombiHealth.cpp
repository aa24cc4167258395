/*
 * Keeps a zombie's health and turns it into a ragdoll when that runs out. Awake sets up the
 * floating bar and records the full health and width it is scaled by. TakeDamage applies a hit,
 * plays the reaction and updates the bar, then shows a hit marker or calls Kill and pushes the
 * struck part. Kill removes this component as well, so the dead flag it sets has to stop further
 * hits that arrive before the component is gone.
 */
#include "game/ai/ZombiHealth.h"

#include "engine/animation/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/CharacterRemains.h"
#include "game/ai/HealthBillboardManager.h"
#include "game/ai/HitReaction.h"
#include "game/ai/MissionEvents.h"
#include "game/ai/RagdollRest.h"
#include "game/links/GameController.h"
#include "game/progress/GameManager.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/HitPoll.h"
#include "game/weapon/KillPoll.h"
#include "game/weapon/PoolMarker.h"

namespace sl::game {

namespace {

MissionEvents* Director() { return GameController::Get<MissionEvents>(); }

}  // namespace

void ZombiHealth::Reflect(TypeBuilder<ZombiHealth>& t) {
  t.Field("health", &ZombiHealth::health)
      .Field("healthHUD", &ZombiHealth::healthHUD)
      .Field("bloodSample", &ZombiHealth::bloodSample)
      .Field("headshot", &ZombiHealth::headshot)
      .Field("totalHealth", &ZombiHealth::totalHealth)
      .Field("hud", &ZombiHealth::hud)
      .Field("healthBar", &ZombiHealth::healthBar)
      .Field("originalBarScale", &ZombiHealth::originalBarScale)
      .Field("healthUI", &ZombiHealth::healthUI)
      .Field("anim", &ZombiHealth::anim);
  t.Method("Kill", &ZombiHealth::Kill)
      .Method("UpdateHealthBar", &ZombiHealth::UpdateHealthBar)
      .Method("RemoveAllForces", &ZombiHealth::RemoveAllForces);
}

void ZombiHealth::Awake() {
  // A copy of a zombie brings its own bar along.
  if (healthHUD && !(hud && hud->IsChildOf(transform())))
    if (GameObject* bar = healthHUD->Instantiate(transform())) hud = bar->transform();
  // Taken before any damage, as UpdateHealthBar measures the remaining health against it.
  totalHealth = health;
  if (Transform* h = hud.get()) {
    if (Transform* b = h->Find("Bar")) healthBar = b->gameObject()->GetComponent<RectTransform>();
    healthUI = h->gameObject()->GetComponent<HealthBillboardManager>();
  }
  if (RectTransform* b = healthBar.get()) originalBarScale = b->sizeDelta.x;
  anim = GetComponent<Animator>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
}

// False when there is no collider or no animator, so such a hit does ordinary damage.
bool ZombiHealth::IsHead(Collider* bodyPart) const {
  Animator* a = anim.get();
  return bodyPart && a && bodyPart->transform() == a->GetBoneTransform(HumanBodyBones::Head);
}

void ZombiHealth::TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                             GameObject*) {
  if (dead || GameManager::isGameOver) return;
  // Held as a reference because the collider is needed again after Kill, when it may no longer
  // exist.
  ObjectRef<Collider> part = bodyPart;
  MissionEvents* director = Director();
  if (headshot && IsHead(bodyPart)) {
    // The object with the controller's tag is told of the head hit, and it is no error if nothing
    // there handles the message.
    if (GameObject* gc = GameObject::FindWithTag(GameController::kTag))
      gc->SendMessage("HeadShotCallback", {}, SendMessageOptions::DontRequireReceiver);
    if (director) director->KillEnemeySound(true);
    // A hit of 8 on the head takes 80 health, leaving 20 of the default 100.
    damage *= kHeadShotFactor;
  }
  if (bloodSample) {
    // Turns the effect back towards where the shot came from; a zero direction cannot give a
    // rotation, so identity stands in.
    Quaternion facing = direction.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(-direction) : Quaternion::identity;
    bloodSample->Instantiate(location, facing, transform());
  }
  health -= damage;
  // Health of exactly 0 is already death.
  const bool lethal = health <= 0.0f;

  PlayHitReaction(anim.get(), lethal);
  if (HealthBillboardManager* ui = healthUI.get()) ui->SetVisible();
  UpdateHealthBar();

  if (lethal) {
    if (GameManager_Korvid* scores = GameManager_Korvid::instance) ++scores->KillCount;
    // Kill must precede the push, since it puts the bodies at rest. The lines after it still use
    // this component's members, so they rely on Destroy not freeing it at once.
    Kill();
    if (Animator* a = anim.get()) a->SetBool("Dead", true);
    // The impulse goes to the rigidbody behind the struck collider, so a shot in the arm pulls the
    // ragdoll by the arm. A hit without a collider gives no push.
    if (Collider* c = part.get())
      if (Rigidbody* rb = c->attachedRigidbody()) rb->AddForce(direction.normalized() * kDeathImpulse, ForceMode::Impulse);
    ShowPoolMarker<KillPoll>(transform());
  } else if (ShowPoolMarker<HitPoll>(transform()) && director) {
    director->OnlyShoot();
  }
  // Stands outside the branches above, so a killing hit triggers it as well as one the zombie
  // survives.
  if (Qorxmaq && director) director->QorxmaqStart();
}

void ZombiHealth::Kill() {
  CharacterRemains::RemoveBehaviours(gameObject(), this);
  RemoveAllForces();
  // Added after RemoveBehaviours, so the new component is not there yet when that call runs.
  gameObject()->AddComponent<RagdollRest>();
  if (Animator* a = anim.get()) a->SetEnabled(false);
  if (Transform* h = hud.get()) Object::Destroy(h->gameObject());
  // From here on TakeDamage returns at its first test, so several blast hits in one frame count as
  // one kill.
  dead = true;
  if (MissionEvents* director = Director()) {
    director->KillEnemeySound(false);
    director->FinisCount();
  }
  if (NavMeshAgent* n = GetComponent<NavMeshAgent>()) Object::Destroy(n);
  Object::Destroy(this);
}

// The width follows the share of health left: 40 of 100 on a bar 150 wide gives 60. The test keeps
// a zombie created with 0 health from dividing by zero.
void ZombiHealth::UpdateHealthBar() {
  if (RectTransform* b = healthBar.get())
    b->sizeDelta.x = totalHealth != 0.0f ? health / totalHealth * originalBarScale : 0.0f;
}

void ZombiHealth::RemoveAllForces() { CharacterRemains::FreeBodies(gameObject()); }

}  // namespace sl::game
