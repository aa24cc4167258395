/*
 * Runs the health of a protected character and fails the mission when it is hurt. Shots,
 * executions and bleeding out all pass through TakeDamage, which lowers health, updates the bar
 * and calls Kill on a lethal hit. The first accepted hit also calls Fail, which ends the game,
 * switches the view and schedules gameOver to show the panel. Two flags order this: failed_ lets
 * the failure happen once, while dead stops further damage and updates. cause_ must be set before
 * TakeDamage, since the hit count and the panel text depend on it.
 */
#include "game/ai/CivilHealth.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/CharacterRemains.h"
#include "game/ai/HealthBillboardManager.h"
#include "game/ai/HitReaction.h"
#include "game/ai/MissionEvents.h"
#include "game/links/GameController.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundManager.h"
#include "game/weapon/KillCamera.h"
#include "game/weapon/LevelControl.h"
#include "game/weapon/LevelView.h"
#include "game/weapon/PlayerCheck.h"

namespace sl::game {

namespace {

MissionEvents* Director() { return GameController::Get<MissionEvents>(); }
LevelControl* Level() { return GameController::Get<LevelControl>(); }
LevelView* View() { return GameController::Get<LevelView>(); }

Transform* PlayerTransform() {
  LevelControl* level = Level();
  GameObject* player = level ? level->player() : nullptr;
  return player ? player->transform() : nullptr;
}

// The panel's title and explanation for each way a protected character fails the mission.
struct FailureText {
  const char* title;
  const char* reason;
};
constexpr FailureText kCivilianShot{"Civilian died", "Unfortunately, you could not protect the civilian. died"};
constexpr FailureText kCivilianBledOut{"Civilian died", "Time ran out: the civilian bled out before you cleared the way."};
constexpr FailureText kHostageExecuted{"Hostage executed", "A terrorist reached the hostage and you did not stop them all in time."};
constexpr FailureText kPoliceShot{"Police officer down", "You shot a police officer. Never fire on the police."};

}  // namespace

void CivilHealth::Reflect(TypeBuilder<CivilHealth>& t) {
  t.Field("health", &CivilHealth::health)
      .Field("healthHUD", &CivilHealth::healthHUD)
      .Field("bloodSample", &CivilHealth::bloodSample)
      .Field("headshot", &CivilHealth::headshot)
      .Field("totalHealth", &CivilHealth::totalHealth)
      .Field("hud", &CivilHealth::hud)
      .Field("healthBar", &CivilHealth::healthBar)
      .Field("originalBarScale", &CivilHealth::originalBarScale)
      .Field("healthUI", &CivilHealth::healthUI)
      .Field("anim", &CivilHealth::anim)
      .Field("agent", &CivilHealth::agent)
      .Field("Healtdecline", &CivilHealth::Healtdecline)
      .Field("time", &CivilHealth::time)
      .Field("Police", &CivilHealth::Police);
  // Fail invokes gameOver by this name, so the two strings must stay equal.
  t.Method("UpdateHealthBar", &CivilHealth::UpdateHealthBar)
      .Method("Kill", &CivilHealth::Kill)
      .Method("DeadFalse", &CivilHealth::DeadFalse)
      .Method("gameOver", &CivilHealth::gameOver)
      .Method("RemoveAllForces", &CivilHealth::RemoveAllForces);
}

void CivilHealth::Awake() {
  // A copy of a civilian brings its own bar along.
  if (healthHUD && !(hud && hud->IsChildOf(transform())))
    if (GameObject* bar = healthHUD->Instantiate(transform())) hud = bar->transform();
  // The starting health becomes the full mark of the bar, so it has to be read before any damage.
  totalHealth = health;
  if (Transform* h = hud.get()) {
    if (Transform* b = h->Find("Bar")) healthBar = b->gameObject()->GetComponent<RectTransform>();
    healthUI = h->gameObject()->GetComponent<HealthBillboardManager>();
  }
  // The full width is kept because UpdateHealthBar overwrites sizeDelta.x; scaling the current
  // width instead would shrink the bar a little more on each call.
  if (RectTransform* b = healthBar.get()) originalBarScale = b->sizeDelta.x;
  anim = GetComponent<Animator>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
  agent = GetComponent<NavMeshAgent>();
}

void CivilHealth::Start() {
  if (Healtdecline)
    if (HealthBillboardManager* ui = healthUI.get()) ui->decayDuration = kBleedBarDuration;
}

void CivilHealth::Update() {
  if (dead) return;
  LevelControl* level = Level();
  if (Healtdecline && level && level->timerRunning()) {
    // For a bleeding civilian the mission timer is the health, so the bar runs down with the time
    // left.
    health = level->timeLeft();
    HealthBillboardManager* ui = healthUI.get();
    // The activeSelf test avoids showing a bar that is already up, and brings it back if it was
    // hidden.
    if (ui && !ui->gameObject()->activeSelf() && health < kBleedBarShown) ui->SetVisible();
    UpdateHealthBar();
    return;
  }
  if (health > 0.0f || failed_ || GameManager::isGameOver) return;
  // The time ran out (or something left the civilian without health): it dies of it.
  if (Healtdecline) cause_ = Cause::BledOut;
  Transform* player = PlayerTransform();
  Vector3 from = player ? player->position() : transform()->position();
  // Passing health as the damage leaves exactly zero, which counts as lethal: at -0.02, -0.02 -
  // (-0.02) = 0. The null body part rules out the headshot factor.
  TakeDamage(from, transform()->position() - from, health, nullptr, nullptr);
}

// Compares the collider's own transform with the animator's head bone, so a collider on a child of
// that bone does not count. A missing collider or animator gives false.
bool CivilHealth::IsHead(Collider* bodyPart) const {
  Animator* a = anim.get();
  return bodyPart && a && bodyPart->transform() == a->GetBoneTransform(HumanBodyBones::Head);
}

void CivilHealth::TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                             GameObject*) {
  if (dead) return;
  // A mission already won, or lost to something else, stays as it is.
  MissionEvents* director = Director();
  // Once this character has caused the failure, further hits are still accepted, so a wounded
  // civilian can die while the panel is pending.
  if (!failed_ && (GameManager::isGameOver || (director && director->missionWon()))) return;
  if (cause_ == Cause::Shot) ++shotHits_;
  if (headshot && IsHead(bodyPart)) {
    if (director) director->KillEnemeySound(true);
    damage *= kHeadShotFactor;
  }
  if (bloodSample) {
    // The blood faces back against the shot. A zero direction, as when Update finds no player,
    // cannot be turned into a rotation and takes identity.
    Quaternion facing = direction.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(-direction) : Quaternion::identity;
    bloodSample->Instantiate(location, facing, transform());
  }
  health -= damage;
  const bool lethal = health <= 0.0f;

  PlayHitReaction(anim.get(), lethal);
  if (HealthBillboardManager* ui = healthUI.get()) ui->SetVisible();
  UpdateHealthBar();

  if (lethal) {
    // Kill destroys the bar, so the bar is updated before it. The animator survives Kill as part
    // of the body and can still take the Dead flag.
    Kill();
    if (Animator* a = anim.get()) a->SetBool("Dead", true);
    if (LevelView* view = View())
      if (Image* overlay = view->overlay()) overlay->SetEnabled(true);
  }
  // A later hit on a wounded civilian skips this, so a second panel is not scheduled.
  if (!failed_) Fail(lethal ? kKilledDelay : kWoundedDelay);
  if (Qorxmaq && director) director->QorxmaqStart();
}

// Sets isGameOver before moving the view, because CharacterEvent::ChangePlayer checks it and would
// otherwise hand the cameras back to the player.
void CivilHealth::Fail(float delay) {
  failed_ = true;
  if (SoundManager* sm = SoundManager::instance) sm->playVibrate();
  GameManager::isGameOver = true;
  DeadFalse();
  Invoke("gameOver", delay);
  Debug::Log(kFailureLog);
}

void CivilHealth::Execute(const Vector3& from) {
  if (dead) return;
  // Set ahead of the damage so that the hit is not counted as a shot and the panel names the
  // execution.
  cause_ = Cause::Executed;
  TakeDamage(from, from, 100.0f, nullptr, nullptr);
}

void CivilHealth::UpdateHealthBar() {
  RectTransform* b = healthBar.get();
  if (!b) return;
  float full = totalHealth != 0.0f ? health / totalHealth : 0.0f;
  // With health 30 of 100 and a full width of 2, the bar is 0.6 wide. The clamp keeps an overkill
  // hit from giving a negative width, and a timer above the starting health from overfilling it.
  b->sizeDelta.x = std::clamp(full, 0.0f, 1.0f) * originalBarScale;
}

// Ends the character's life without failing the mission; TakeDamage sees to that afterwards. A
// second call returns at once.
void CivilHealth::Kill() {
  if (dead) return;
  if (Transform* h = hud.get()) Object::Destroy(h->gameObject());
  dead = true;
  if (MissionEvents* director = Director()) director->KillEnemeySound(false);
  // This component is spared because the delayed gameOver call still has to run on it.
  CharacterRemains::RemoveBehaviours(gameObject(), this);
  // RemoveBehaviours keeps the agent as part of the body, so it is switched off here.
  if (NavMeshAgent* a = agent.get()) a->SetEnabled(false);
}

void CivilHealth::DeadFalse() {
  if (KillCamera* kc = KillCamera::instance()) kc->CivilCamEnable(transform());
  LevelControl* control = Level();
  PlayerCheck* check = control ? control->playerCheck() : nullptr;
  if (GameObject* player = control ? control->player() : nullptr) player->SetActive(false);
  LevelView* view = View();
  Camera* level = view ? view->levelCamera() : nullptr;
  Camera* main = check ? check->cameraMain.get() : nullptr;
  // The level camera takes over the main camera's pose, so the picture continues from where the
  // player was looking. If both are the same camera there is nothing to move.
  if (level && main && main != level) {
    main->transform()->SetParent(level->transform()->parent(), true);
    level->transform()->SetPositionAndRotation(main->transform()->position(), main->transform()->rotation());
  }
  if (level) {
    level->gameObject()->SetActive(true);
    level->SetEnabled(true);
    if (auto* listener = level->GetComponent<AudioListener>()) listener->SetEnabled(true);
  }
  if (view) view->SetDeadFalseActive(false);
}

void CivilHealth::gameOver() {
  // Police is tested first and overrides the cause. The cause is read when the delay ends, so an
  // execution during the wait changes the text.
  const FailureText& text = Police                        ? kPoliceShot
                            : cause_ == Cause::BledOut   ? kCivilianBledOut
                            : cause_ == Cause::Executed  ? kHostageExecuted
                                                         : kCivilianShot;
  if (LevelControl* level = Level()) level->MissionFailedWith(text.title, text.reason);
}

// Kill leaves the bone bodies kinematic; this separate step releases them.
void CivilHealth::RemoveAllForces() { CharacterRemains::FreeBodies(gameObject()); }

}  // namespace sl::game
