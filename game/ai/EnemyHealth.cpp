/*
 * Turns hits into lost health and, once none is left, the soldier into a ragdoll. Awake must run
 * first: it collects the bar, animator, gun and state controller that the other methods use.
 * TakeDamage is the main path, from head-shot scaling through the hit reaction, the bar and the
 * alert to either a return while alive or Kill. The flag checkHeadShoot carries the head-shot
 * result across that path to the kill count and the death sound. Collaborators are optional and
 * tested for null before use.
 */
#include "game/ai/EnemyHealth.h"

#include "engine/animation/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/CharacterRemains.h"
#include "game/ai/HealthBillboardManager.h"
#include "game/ai/MissionEvents.h"
#include "game/ai/NearEnemy.h"
#include "game/ai/RagdollPush.h"
#include "game/ai/RagdollRest.h"
#include "game/ai/StateController.h"
#include "game/links/GameController.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/HitPoll.h"
#include "game/weapon/KillPoll.h"
#include "game/weapon/PoolMarker.h"

namespace sl::game {

namespace {
// Looked up afresh at each call and possibly null, so callers test the result.
MissionEvents* Director() { return GameController::Get<MissionEvents>(); }

// Adds one to a counter of the scene's score holder, when there is one.
void Count(int GameManager_Korvid::*counter) {
  if (GameManager_Korvid* scores = GameManager_Korvid::instance) ++(scores->*counter);
}
}  // namespace

void EnemyHealth::Reflect(TypeBuilder<EnemyHealth>& t) {
  t.Field("health", &EnemyHealth::health)
      .Field("healthHUD", &EnemyHealth::healthHUD)
      .Field("headshot", &EnemyHealth::headshot)
      .Field("totalHealth", &EnemyHealth::totalHealth)
      .Field("weapon", &EnemyHealth::weapon)
      .Field("hud", &EnemyHealth::hud)
      .Field("healthBar", &EnemyHealth::healthBar)
      .Field("originalBarScale", &EnemyHealth::originalBarScale)
      .Field("healthUI", &EnemyHealth::healthUI)
      .Field("anim", &EnemyHealth::anim)
      .Field("controller", &EnemyHealth::controller)
      .Field("Shadow", &EnemyHealth::Shadow)
      .Field("AlarmEnemyCheck", &EnemyHealth::AlarmEnemyCheck)
      .Field("senigordu", &EnemyHealth::senigordu)
      .Field("_NearEnemy", &EnemyHealth::_NearEnemy)
      .Field("checkHeadShoot", &EnemyHealth::checkHeadShoot);
  t.Method("Kill", &EnemyHealth::Kill)
      .Method("nearAlert", &EnemyHealth::nearAlert)
      .Method("UpdateHealthBar", &EnemyHealth::UpdateHealthBar)
      .Method("RemoveAllForces", &EnemyHealth::RemoveAllForces)
      .Method("AlarmInvokeNew", &EnemyHealth::AlarmInvokeNew)
      .Method("AlarmAll", &EnemyHealth::AlarmAll);
}

void EnemyHealth::Awake() {
  // A copy of a soldier brings its own bar along.
  if (healthHUD && !(hud && hud->IsChildOf(transform())))
    if (GameObject* bar = healthHUD->Instantiate(transform())) hud = bar->transform();
  _NearEnemy = GetComponent<NearEnemy>();
  // The content's starting health becomes the divisor for the bar, so it must be taken before the
  // first hit lowers health.
  totalHealth = health;
  if (Transform* h = hud.get()) {
    if (Transform* b = h->Find("Bar")) healthBar = b->gameObject()->GetComponent<RectTransform>();
    healthUI = h->gameObject()->GetComponent<HealthBillboardManager>();
  }
  // The full width has to be read before UpdateHealthBar first overwrites it, since later widths
  // are fractions of this one.
  if (RectTransform* b = healthBar.get()) originalBarScale = b->sizeDelta.x;
  anim = GetComponent<Animator>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
  controller = GetComponent<StateController>();
  // The gun is the first direct child of the right hand that itself has a child named "muzzle";
  // other things held there are passed over.
  if (Animator* a = anim.get())
    if (Transform* hand = a->GetBoneTransform(HumanBodyBones::RightHand))
      for (Transform* child : hand->children())
        if (child->Find("muzzle")) {
          weapon = child;
          break;
        }
  // The alarm mode is read once here, so a later change in the director does not reach this
  // soldier.
  MissionEvents* director = Director();
  AlarmEnemyCheck = director && director->alarmEnemy();
}

// Compares transforms, so the collider must sit on the head bone itself; one on a child of that
// bone does not count.
bool EnemyHealth::IsHead(Collider* bodyPart) {
  Animator* a = anim.get();
  return bodyPart && a && bodyPart->transform() == a->GetBoneTransform(HumanBodyBones::Head);
}

void EnemyHealth::TakeDamage(const Vector3&, const Vector3& direction, float damage, Collider* bodyPart,
                             GameObject*) {
  // Kill sets dead, so hits that still arrive afterwards cannot count the same kill twice.
  if (dead) return;
  // The collider is needed again after Kill has removed components, so it is held by reference and
  // tested at that point.
  ObjectRef<Collider> part = bodyPart;
  // A head hit of 12 becomes 120 and so kills a soldier with the default 100 health.
  // HeadshootCount rises at the hit, whether or not it kills.
  if (headshot && IsHead(bodyPart)) {
    checkHeadShoot = true;
    Time::timeScale = 1.0f;
    if (GameObject* gc = GameObject::FindWithTag(GameController::kTag))
      gc->SendMessage("HeadShotCallback", {}, SendMessageOptions::DontRequireReceiver);
    Count(&GameManager_Korvid::HeadshootCount);
    damage *= kHeadShotFactor;
  }
  health -= damage;

  // Index 3 needs at least four layers. The trigger is set just when that layer rests in "No hit",
  // so rapid shots do not stack up reactions.
  if (Animator* a = anim.get())
    if (a->layerCount() > 3 && !a->IsInTransition(3) && a->GetCurrentAnimatorStateInfo(3).IsName("No hit"))
      a->SetTrigger("Hit");

  if (HealthBillboardManager* ui = healthUI.get()) ui->SetVisible();
  UpdateHealthBar();

  if (StateController* c = controller.get()) {
    c->variables.feelAlert = true;
    c->personalTarget = c->PlayerPosition();
  }
  SendMessage("ChangeRadius");
  // nearAlert sets senigordu, so a soldier alerted that way does not call AlertNear when he is hit
  // himself.
  if (!senigordu)
    if (NearEnemy* n = _NearEnemy.get()) n->AlertNear();

  // Exactly zero health is death. A survivor leaves here, with OnlyShoot called just when the hit
  // marker reports true.
  if (health > 0.0f) {
    if (ShowPoolMarker<HitPoll>(transform()))
      if (MissionEvents* director = Director()) director->OnlyShoot();
    return;
  }

  // Tests the lasting flag rather than this hit: after an earlier head shot, a fatal body shot
  // adds nothing to KillCount.
  if (!checkHeadShoot) Count(&GameManager_Korvid::KillCount);
  // Kill requests this component's destruction, yet the steps below still read its members, so
  // they depend on that destruction being deferred.
  Kill();
  if (AlarmEnemyCheck) CancelInvoke();
  // The push must follow Kill, whose RemoveAllForces puts the bodies to rest and would wipe it
  // out. The direction is normalized, so its length does not change the impulse.
  if (Collider* c = part.get())
    PushRagdoll(gameObject(), c->attachedRigidbody(), direction.normalized() * kDeathImpulse);
  if (MissionEvents* director = Director()) director->KillEnemeySound(checkHeadShoot);
  ShowPoolMarker<KillPoll>(transform());
}

// Must run once per soldier, because it reports to the director's count; TakeDamage ensures this
// by testing dead.
void EnemyHealth::Kill() {
  // The body stays: its shape, physics, pose and drawing; the behaviours go.
  CharacterRemains::RemoveBehaviours(gameObject(), this);
  if (NavMeshAgent* n = GetComponent<NavMeshAgent>()) Object::Destroy(n);
  RemoveAllForces();
  gameObject()->AddComponent<RagdollRest>();
  // An enabled animator would go on posing the bones against the ragdoll physics.
  if (Animator* a = anim.get()) a->SetEnabled(false);
  if (Transform* w = weapon.get()) Object::Destroy(w->gameObject());
  if (Transform* h = hud.get()) Object::Destroy(h->gameObject());
  if (GameObject* s = Shadow.get()) Object::Destroy(s);
  dead = true;
  MissionEvents* director = Director();
  if (director) director->FinisCount();
  Object::Destroy(this);
  if (AlarmEnemyCheck && director) director->RemoveRealTimeEnemy(transform());
}

// The target is the player's position at this moment, not a live link to him. The flag is set even
// without a controller, so the alert is not tried again.
void EnemyHealth::nearAlert() {
  if (senigordu) return;
  if (StateController* c = controller.get()) {
    c->variables.feelAlert = true;
    c->personalTarget = c->PlayerPosition();
    c->ChangeRadius();
  }
  senigordu = true;
}

// With 40 of 100 health and a full width of 2, the bar becomes 0.8 wide. A total of zero gives
// width zero instead of a division by zero.
void EnemyHealth::UpdateHealthBar() {
  if (RectTransform* b = healthBar.get())
    b->sizeDelta.x = totalHealth != 0.0f ? health / totalHealth * originalBarScale : 0.0f;
}

void EnemyHealth::RemoveAllForces() { CharacterRemains::FreeBodies(gameObject()); }

void EnemyHealth::AlarmInvokeNew() {
  if (MissionEvents* director = Director()) director->NewEnemyAlarm();
}

void EnemyHealth::AlarmAll() {}

}  // namespace sl::game
