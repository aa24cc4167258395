/*
 * Keeps one soldier's state-machine context and gives actions and decisions their calls on its
 * agent, animator and senses. Awake fills the links and start values, Start runs the first state's
 * entry, and each active Update hands the controller to the current state, whose transitions call
 * back into TransitionToState. Cover spots live in one map shared by the soldiers, so that one can
 * keep clear of another's place. An infinite vector stands for an unknown position, and the
 * methods here rely on that.
 */
#include "game/ai/StateController.h"
#include "engine/core/Profiler.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/ai/ClassStats.h"
#include "game/ai/CoverLookup.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/MissionEvents.h"
#include "game/ai/State.h"
#include "game/links/GameController.h"
#include "game/progress/GameManager.h"
#include "game/weapon/HealthManager.h"


namespace sl::game {

void StateController::Reflect(TypeBuilder<StateController>& t) {
  t.Field("generalStats", &StateController::generalStats)
      .Field("classStats", &StateController::classStats)
      .Field("currentState", &StateController::currentState)
      .Field("remainState", &StateController::remainState)
      .Field("aimTarget", &StateController::aimTarget)
      .Field("patrolWayPoints", &StateController::patrolWayPoints)
      .Field("bullets", &StateController::bullets)
      .Field("viewRadius", &StateController::viewRadius)
      .Field("viewAngle", &StateController::viewAngle)
      .Field("perceptionRadius", &StateController::perceptionRadius)
      .Field("nearRadius", &StateController::nearRadius)
      .Field("nav", &StateController::nav)
      .Field("waypointIndex", &StateController::waypointIndex)
      .Field("maximumBurst", &StateController::maximumBurst)
      .Field("blindEngageTime", &StateController::blindEngageTime)
      .Field("targetInSight", &StateController::targetInSight)
      .Field("focusSight", &StateController::focusSight)
      .Field("reloading", &StateController::reloading)
      .Field("hadClearShot", &StateController::hadClearShot)
      .Field("haveClearShot", &StateController::haveClearShot)
      .Field("coverHash", &StateController::coverHash)
      .Field("enemyAnimation", &StateController::enemyAnimation)
      .Field("coverLookup", &StateController::coverLookup)
      .Field("personalTarget", &StateController::personalTarget)
      .Field("magBullets", &StateController::magBullets)
      .Field("aiActive", &StateController::aiActive)
      .Field("strafing", &StateController::strafing_)
      .Field("aiming", &StateController::aiming_)
      .Field("checkedOnLoop", &StateController::checkedOnLoop)
      .Field("blockedSight", &StateController::blockedSight)
      .Field("GunShotErrorRate", &StateController::GunShotErrorRate);
  t.Method("ChangeRadius", &StateController::ChangeRadius)
      .Method("AlertCallback", &StateController::AlertCallback)
      .Method("EndReloadWeapon", &StateController::EndReloadWeapon)
      .Method("UnstuckAim", &StateController::UnstuckAim);
}

// A function-local static is built on the first call, so it does not depend on the initialization
// order of other statics. Awake adds a soldier's entry and OnDestroy removes it.
std::unordered_map<int, Vector3>& StateController::coverSpot() {
  static std::unordered_map<int, Vector3> spots;
  return spots;
}

void StateController::Awake() {
  coverSpot()[GetInstanceID()] = Vector3::positiveInfinity;
  nav = GetComponent<NavMeshAgent>();
  aiActive = true;
  // A copy of a soldier already carries its driver.
  enemyAnimation = GetComponent<EnemyAnimation>();
  if (!enemyAnimation) enemyAnimation = gameObject()->AddComponent<EnemyAnimation>();
  // Must be read before any shot lowers bullets, since EndReloadWeapon refills to this number.
  magBullets = bullets;
  variables.shotsInRound = static_cast<float>(maximumBurst);
  // Taken before the alarm branch below can zero perceptionRadius. A perception radius of 40 gives
  // a near radius of 20, which stays even when the other senses are switched off.
  nearRadius = perceptionRadius * 0.5f;

  GameObject* gc = GameObject::FindWithTag(GameController::kTag);
  if (!gc) {
    gc = GameObject::Create(GameController::kTag);
    // Tagging the new object lets the next soldier's search find it, so that soldiers share one
    // CoverLookup.
    gc->SetTag(GameController::kTag);
  }
  coverLookup = gc->GetComponent<CoverLookup>();
  if (!coverLookup) coverLookup = gc->AddComponent<CoverLookup>();
  // The first soldier scans, also when the scene brought the lookup along.
  if (!coverLookup->scanned) coverLookup->Setup(generalStats ? generalStats->coverMask : LayerMask(0));

  // On such a mission the soldier starts without sight or perception; ChangeRadius gives it both.
  if (MissionEvents* director = GameController::Get<MissionEvents>(); director && director->alarmEnemy()) {
    viewRadius = 0.0f;
    viewAngle = 0.0f;
    perceptionRadius = 0.0f;
  }
  GunShotErrorRate = GameManager::GunShotErrorRate();
  difficulty = PlayerSettings::CurrentScales();
}

// The start state is not reached through TransitionToState, so its entry has to be run here.
void StateController::Start() {
  if (std::shared_ptr<State> s = currentState) s->OnEnableActions(this);
}

void StateController::Update() {
  // Reset before the aiActive test, so that BlockedSight casts afresh each frame even for a
  // soldier whose machine is off.
  checkedOnLoop = false;
  difficulty = PlayerSettings::CurrentScales();
  if (!aiActive) return;
  static const int kAiScope = Profiler::Id("ai");
  ProfileScope scope(kAiScope);
  // Held for the tick: a transition may replace currentState while the state runs.
  std::shared_ptr<State> s = currentState;
  if (s) s->UpdateState(this);
}

void StateController::OnDestroy() { coverSpot().erase(GetInstanceID()); }

bool StateController::TransitionToState(const std::shared_ptr<State>& nextState, Decision*) {
  // Returning false for the current state too keeps its entry from running again, and lets
  // CheckTransitions go on to the next transition.
  if (!nextState || nextState == remainState || nextState == currentState) return false;
  currentState = nextState;
  return true;
}

void StateController::ChangeRadius() {
  viewRadius = kAlertViewRadius;
  viewAngle = kAlertViewAngle;
  perceptionRadius = kAlertPerceptionRadius;
}

// Only records the sound's place and raises hearAlert; it does not change state itself.
void StateController::AlertCallback(Vector3 target) {
  if (PlayerDead()) return;
  variables.hearAlert = true;
  personalTarget = target;
}

void StateController::EndReloadWeapon() {
  // ReloadAction does nothing while this flag is set, so it must be cleared before another reload
  // can start.
  reloading = false;
  bullets = magBullets;
}

bool StateController::BlockedSight() {
  if (checkedOnLoop) return blockedSight;
  checkedOnLoop = true;
  Transform* target = aimTarget.get();
  // Without a player or stats the sight counts as open, and that answer is also kept for the rest
  // of the tick.
  if (!target || !generalStats) {
    blockedSight = false;
    return blockedSight;
  }
  Vector3 eye = transform()->position() + Vector3::up * generalStats->aboveCoverHeight;
  Vector3 to = target->position();
  // The two masks are joined bit by bit: layers 8 and 9 give 256 | 512 = 768, so a hit on either
  // blocks the view.
  int mask = generalStats->coverMask.value | generalStats->obstacleMask.value;
  // The ray ends at the player's distance, so a wall behind the player does not count.
  blockedSight = Physics::Raycast(eye, to - eye, Vector3::Distance(eye, to), mask);
  return blockedSight;
}

bool StateController::IsNearOtherSpot(const Vector3& spot, float margin) const {
  int self = GetInstanceID();
  // Soldiers without cover hold an infinite spot, which is not within a finite margin of a real
  // one. A distance equal to the margin does count: spots 2 apart are near for margin 2.
  for (const auto& [id, other] : coverSpot()) {
    if (id == self) continue;
    if (Vector3::Distance(spot, other) <= margin) return true;
  }
  return false;
}

Vector3 StateController::CoverSpot() const {
  // Uses find because operator[] would insert an entry for a soldier that has none; a missing
  // entry reads as no cover.
  auto it = coverSpot().find(GetInstanceID());
  return it == coverSpot().end() ? Vector3::positiveInfinity : it->second;
}

void StateController::SetCoverSpot(const Vector3& spot) { coverSpot()[GetInstanceID()] = spot; }

void StateController::SetStrafing(bool value) {
  if (Animator* a = anim()) a->SetBool("Strafe", value);
  strafing_ = value;
}

void StateController::SetAiming(bool value) {
  if (aiming_ == value) return;
  if (Animator* a = anim()) a->SetBool("Aim", value);
  aiming_ = value;
}

void StateController::UnstuckAim(float delay) { StartCoroutine(UnstuckAimSequence(delay)); }

// Runs up to the wait at once and resumes after delay. Aiming is on at the end even if it was off
// at the call.
Coroutine StateController::UnstuckAimSequence(float delay) {
  SetAiming(false);
  co_await WaitForSeconds(delay);
  SetAiming(true);
}

bool StateController::PlayerDead() const {
  Transform* t = aimTarget.get();
  if (!t) return false;
  // Health is looked up on the root, so aimTarget may be a child such as a body part.
  HealthManager* h = t->root()->gameObject()->GetComponent<HealthManager>();
  return h && h->dead;
}

Vector3 StateController::PlayerPosition() const {
  Transform* t = aimTarget.get();
  return t ? t->position() : Vector3::positiveInfinity;
}

Animator* StateController::anim() const {
  // Found on first use and then kept. While none is found, each call searches again.
  if (!anim_) anim_ = GetComponentInChildren<Animator>(true);
  return anim_.get();
}

void StateController::SetDestination(const Vector3& target) const {
  // The agent keeps its previous destination here, so a caller that wants the soldier to stop
  // sends the soldier's own position instead.
  if (target.IsInfinite()) return;
  if (NavMeshAgent* n = nav.get()) n->SetDestination(target);
}

void StateController::SetSpeed(float speed) const {
  if (NavMeshAgent* n = nav.get()) n->speed = speed;
}

void StateController::SetCrouch(bool on) const {
  if (Animator* a = anim()) a->SetBool("Crouch", on);
}

bool StateController::Crouching() const {
  Animator* a = anim();
  return a && a->GetBool("Crouch");
}

}  // namespace sl::game
