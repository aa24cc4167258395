/*
 * Keeps an alien's health from creation to ragdoll. Awake creates or adopts the floating bar and
 * records full health and full bar width, which UpdateHealthBar later scales by. TakeDamage is the
 * way in for hits: it raises head shots, subtracts the damage, tries to start the flight to the
 * UFO, alerts the director and refreshes the bar, then either shows a hit marker or goes through
 * Kill and pushes the body. The director holds the one fleeing alien, which all aliens share, so
 * the flight has to be claimed and released there.
 */
#include "game/ai/UfoHealth.h"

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
#include "game/ai/UFOLine.h"
#include "game/links/GameController.h"
#include "game/progress/GameManager.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/AutoTarget.h"
#include "game/weapon/HitPoll.h"
#include "game/weapon/KillPoll.h"
#include "game/weapon/PoolMarker.h"

namespace sl::game {

namespace {

MissionEvents* Director() { return GameController::Get<MissionEvents>(); }

}  // namespace

void UfoHealth::Reflect(TypeBuilder<UfoHealth>& t) {
  t.Field("health", &UfoHealth::health)
      .Field("healthHUD", &UfoHealth::healthHUD)
      .Field("healthHUDposition", &UfoHealth::healthHUDposition)
      .Field("bloodSample", &UfoHealth::bloodSample)
      .Field("headshot", &UfoHealth::headshot)
      .Field("totalHealth", &UfoHealth::totalHealth)
      .Field("hud", &UfoHealth::hud)
      .Field("healthBar", &UfoHealth::healthBar)
      .Field("originalBarScale", &UfoHealth::originalBarScale)
      .Field("healthUI", &UfoHealth::healthUI)
      .Field("anim", &UfoHealth::anim)
      .Field("rigidBody", &UfoHealth::rigidBody);
  t.Method("Kill", &UfoHealth::Kill)
      .Method("UpdateHealthBar", &UfoHealth::UpdateHealthBar)
      .Method("RemoveAllForces", &UfoHealth::RemoveAllForces);
}

void UfoHealth::Awake() {
  Transform* under = healthHUDposition ? healthHUDposition.get() : transform();
  // A copy of an alien brings its own bar along.
  if (healthHUD && !(hud && hud->IsChildOf(transform())))
    if (GameObject* bar = healthHUD->Instantiate(under)) hud = bar->transform();
  // Full health is whatever was configured at creation; it is the divisor for the bar.
  totalHealth = health;
  if (Transform* h = hud.get()) {
    if (Transform* b = h->Find("Bar")) healthBar = b->gameObject()->GetComponent<RectTransform>();
    healthUI = h->gameObject()->GetComponent<HealthBillboardManager>();
  }
  if (RectTransform* b = healthBar.get()) originalBarScale = b->sizeDelta.x;
  anim = GetComponent<Animator>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
  rigidBody = GetComponent<Rigidbody>();
}

// The match is on the head bone's own transform, so a collider on a child of that bone does not
// count as the head.
bool UfoHealth::IsHead(Collider* bodyPart) const {
  Animator* a = anim.get();
  return bodyPart && a && bodyPart->transform() == a->GetBoneTransform(HumanBodyBones::Head);
}

void UfoHealth::Flee() {
  MissionEvents* director = Director();
  // A flight already under way stops here, including this alien's own, so later hits do not set
  // the target again.
  if (!director || director->fleeingAlien()) return;
  AutoTarget* steer = GetComponent<AutoTarget>();
  // Without an AutoTarget the alien cannot be steered, so it leaves the flight unclaimed for
  // another.
  if (!steer) return;
  steer->autotarget = {director->ufoTransform()};
  steer->SetTargetUfo(true);
  if (UFOLine* line = GetComponent<UFOLine>()) line->Run = true;
  director->SetFleeingAlien(gameObject());
}

void UfoHealth::TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                           GameObject*) {
  // Hits on a body that is already dead would otherwise count the kill again.
  if (dead || GameManager::isGameOver) return;
  MissionEvents* director = Director();
  if (headshot && IsHead(bodyPart)) {
    if (director) director->KillEnemeySound(true);
    // A hit of 10 on the head becomes 100, enough to kill an alien with the default health.
    damage *= kHeadShotFactor;
  }
  if (bloodSample) {
    // The effect looks back along the shot. A zero direction has no heading to look along, so it
    // gets the identity rotation.
    Quaternion facing = direction.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(-direction) : Quaternion::identity;
    bloodSample->Instantiate(location, facing, transform());
  }
  health -= damage;
  const bool lethal = health <= 0.0f;
  // This runs before the lethal branch, so a killing hit can claim a free flight too; the release
  // after Kill gives it back.
  Flee();
  if (director) director->UfoAlert();

  PlayHitReaction(anim.get(), lethal);
  if (HealthBillboardManager* ui = healthUI.get()) ui->SetVisible();
  UpdateHealthBar();

  if (!lethal) {
    // The marker call stands first in the condition so that the marker is tried even in a scene
    // without a director.
    if (ShowPoolMarker<HitPoll>(transform()) && director) director->OnlyShoot();
    return;
  }
  if (GameManager_Korvid* scores = GameManager_Korvid::instance) ++scores->KillCount;
  // Kill comes before the push below because it leaves the bodies at rest, which would cancel an
  // impulse given earlier.
  Kill();
  if (Animator* a = anim.get()) a->SetBool("Dead", true);
  // Only the fleeing alien's death frees the flight: another alien's does not start a second one.
  if (director && director->fleeingAlien() == gameObject()) director->SetFleeingAlien(nullptr);
  if (Rigidbody* rb = rigidBody.get()) {
    // A kinematic body ignores forces, so it is freed before the impulse.
    rb->SetIsKinematic(false);
    // Normalizing makes the push the same strength whatever the length of the direction passed in.
    rb->AddForce(direction.normalized() * kDeathImpulse, ForceMode::Impulse);
  }
  ShowPoolMarker<KillPoll>(transform());
}

// Does not test dead itself: TakeDamage does that beforehand, and a second call would report the
// death to the director twice.
void UfoHealth::Kill() {
  RemoveAllForces();
  gameObject()->AddComponent<RagdollRest>();
  if (Transform* h = hud.get()) Object::Destroy(h->gameObject());
  dead = true;
  if (MissionEvents* director = Director()) {
    director->KillEnemeySound(false);
    director->FinisCount();
  }
  CharacterRemains::RemoveBehaviours(gameObject(), this);
  if (Animator* a = anim.get()) a->SetEnabled(false);
  if (NavMeshAgent* n = GetComponent<NavMeshAgent>()) n->SetEnabled(false);
}

// Scales the recorded width by the share of health left: 25 of 100 on a bar 200 wide gives 50. A
// total of 0 gives an empty bar instead of a division by zero.
void UfoHealth::UpdateHealthBar() {
  if (RectTransform* b = healthBar.get())
    b->sizeDelta.x = totalHealth != 0.0f ? health / totalHealth * originalBarScale : 0.0f;
}

void UfoHealth::RemoveAllForces() { CharacterRemains::FreeBodies(gameObject()); }

}  // namespace sl::game
