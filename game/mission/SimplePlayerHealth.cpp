/*
 * Keeps the player's health and turns its loss into hit feedback, death and the failure panel.
 * Damage, alarm ticks and the time-out only lower health; Update notices when it reaches zero and
 * calls Die once. Die tells the other components, starts the kill camera, schedules gameOver and
 * hides the player. gameOver then passes the title and reason to the level controller. The
 * director, InGame, lends the canvas, health bar, clips and level camera, and is checked for null
 * before use.
 */
#include "game/mission/SimplePlayerHealth.h"

#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/DamageDirectionIndicator.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/Animators.h"
#include "game/weapon/PlayerCheck.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundManager.h"
#include "game/weapon/CameraShake.h"
#include "game/weapon/KillCamera.h"

namespace sl::game {

void SimplePlayerHealth::Reflect(TypeBuilder<SimplePlayerHealth>& t) {
  t.Field("health", &SimplePlayerHealth::health);
  t.Field("canvas", &SimplePlayerHealth::canvas);
  t.Field("hurtPrefab", &SimplePlayerHealth::hurtPrefab);
  t.Field("decayFactor", &SimplePlayerHealth::decayFactor);
  t.Field("hurtUI", &SimplePlayerHealth::hurtUI);
  t.Field("knifeHitsfx", &SimplePlayerHealth::knifeHitsfx);
  t.Field("cameraShake", &SimplePlayerHealth::cameraShake);
  t.Field("HitClip", &SimplePlayerHealth::HitClip);
  t.Field("HitSource", &SimplePlayerHealth::HitSource);
  t.Field("Killer", &SimplePlayerHealth::Killer);
  t.Field("UFO", &SimplePlayerHealth::UFO);
  t.Field("lastclickTime", &SimplePlayerHealth::lastclickTime);
  t.Field("failTitle", &SimplePlayerHealth::failTitle);
  t.Field("failReason", &SimplePlayerHealth::failReason);
  // AlarmTake and gameOver are also started by name through InvokeRepeating and Invoke, so those
  // strings must change along with the methods.
  t.Method("hitSound", &SimplePlayerHealth::hitSound);
  t.Method("Alarm", &SimplePlayerHealth::Alarm);
  t.Method("AlarmTake", &SimplePlayerHealth::AlarmTake);
  t.Method("buyHealth", &SimplePlayerHealth::buyHealth);
  t.Method("MissionFailed", &SimplePlayerHealth::MissionFailed);
  t.Method("DeadFalse", &SimplePlayerHealth::DeadFalse);
  t.Method("gameOver", &SimplePlayerHealth::gameOver);
  t.Method("ReloadScene", &SimplePlayerHealth::ReloadScene);
}

// The director's canvas replaces the one set in content, and this has to happen before Setup
// receives it. Unpausing the listener undoes the pause that FadeOutSequence leaves behind when it
// reloads the scene.
void SimplePlayerHealth::Awake() {
  if (InGame* director = InGame::instance.get(); director && director->HurtCanvas)
    canvas = director->HurtCanvas->transform();
  AudioListener::SetPause(false);
  hurtUI = gameObject()->AddComponent<DamageDirectionIndicator>();
  Transform* view = nullptr;
  if (auto* check = GetComponent<PlayerCheck>(); check && check->cameraMain) view = check->cameraMain->transform();
  hurtUI->Setup(canvas.get(), hurtPrefab, decayFactor, view);
}

void SimplePlayerHealth::Marker(Transform* at) {
  if (hurtPrefab && canvas && hurtUI && at) hurtUI->DrawHurtUI(at, at->gameObject()->GetHashCode());
}

// Position, direction and collider are ignored. Health is not clamped: 30 left and 50 damage gives
// -20, and the next Update handles the death. Killer is overwritten by each hit that has an
// origin, so the kill camera gets the latest shooter.
void SimplePlayerHealth::TakeDamage(const Vector3&, const Vector3&, float damage, Collider*, GameObject* origin) {
  if (cameraShake) cameraShake->shakecamera();
  health -= damage;
  hitSound();
  if (origin) {
    // The shooter's hips, for the kill camera; a shooter without a skeleton is shown whole.
    Animator* anim = Animators::Of(origin);
    Transform* hips = anim ? anim->GetBoneTransform(HumanBodyBones::Hips) : nullptr;
    Killer = hips ? hips : origin->transform();
    Marker(origin->transform());
  }
}

void SimplePlayerHealth::hitSound() {
  if (!HitSource || HitClip.empty()) return;
  // The index is drawn from 0 up to the clip count, which relies on the integer Range leaving out
  // its upper bound.
  HitSource->clip = HitClip[static_cast<size_t>(Random::Range(0, static_cast<int>(HitClip.size())))];
  HitSource->Play();
}

// The first hit comes one full period after the alarm, not at once.
void SimplePlayerHealth::Alarm() { InvokeRepeating("AlarmTake", kAlarmPeriod, kAlarmPeriod); }

void SimplePlayerHealth::AlarmTake() {
  if (cameraShake) cameraShake->shakecamera();
  health -= kAlarmDamage;
  hitSound();
  InGame* director = InGame::instance.get();
  if (hurtPrefab && canvas && director) {
    auto& alive = director->AllSpawnEnemyRealTime;
    // Gives the draw below at least one entry: with no enemy listed, the marker points at the
    // player's own transform.
    if (alive.empty()) alive.push_back(transform());
    Marker(alive[static_cast<size_t>(Random::Range(0, static_cast<int>(alive.size())))].get());
  }
  // dead is set by Die, so the repeat ends on the first tick after death.
  if (dead) CancelInvoke("AlarmTake");
}

void SimplePlayerHealth::buyHealth() {
  // The keyboard feeds the button even while the on-screen one is hidden: no kit, no heal.
  if (GameManager::Health() <= 0) return;
  InGame* director = InGame::instance.get();
  AudioSource* sound = director ? director->HealthAudio.get() : nullptr;
  // The second clip is optional; when it is absent, full stays empty and the end of the heal is
  // silent.
  std::shared_ptr<AudioClip> full;
  if (sound && !director->HealthAudioClip.empty()) {
    sound->clip = director->HealthAudioClip[0];
    sound->Play();
    if (director->HealthAudioClip.size() > 1) full = director->HealthAudioClip[1];
  }
  ObjectRef<AudioSource> source = sound;
  ObjectRef<SimplePlayerHealth> self = this;
  // Health climbs from its current value to 100 over kHealSeconds, each step writing it outright.
  // The references are captured as ObjectRefs and tested, since the player or the sound source may
  // be gone before the tween ends. The full clip plays on the step that delivers exactly 100.
  Tween::Value(*this, health, 100.0f, kHealSeconds, [self, source, full](float v) {
    if (!self) return;
    self->health = v;
    if (v == 100.0f && source && full) {
      source->clip = full;
      source->Play();
    }
  });
  // The kit is spent when the heal starts, not when it finishes. With one kit, left is 0: that is
  // saved, the counter shows 0 and the button disappears.
  const int left = GameManager::Health() - 1;
  GameManager::SetHealth(left);
  if (LevelController_Korvid* lc = LevelController_Korvid::instance.get()) {
    if (lc->HealthCountIG) lc->HealthCountIG->SetText(Str(left));
    if (left == 0 && lc->HealthButtonInGame) lc->HealthButtonInGame->SetActive(false);
  }
}

void SimplePlayerHealth::Update() {
  if (Input::GetButtonDown("BuyHelath")) buyHealth();
  if (health > 0.0f) {
    if (InGame* director = InGame::instance.get(); director && director->HealthBarSlider)
      director->HealthBarSlider->SetValue(health);
    return;
  }
  // Health stays at or below zero on later frames, so dead keeps Die from running again.
  if (!dead) Die();
}

// DeadFalse comes after the message and the delayed call because it deactivates this object, and
// an inactive object may no longer receive or start them.
void SimplePlayerHealth::Die() {
  dead = true;
  SendMessage("PlayerDead", {}, SendMessageOptions::DontRequireReceiver);
  // Killer can be null here, as alarm hits and the time-out do not set it.
  if (KillCamera* cut = KillCamera::instance()) cut->KillCamEnable(Killer.get());
  if (SoundManager* sm = SoundManager::instance) sm->playVibrate();
  GameManager::isGameOver = true;
  Invoke("gameOver", kGameOverDelay);
  DeadFalse();
  Debug::Log("Game  Over from Knife");
}

// Hides the player first, which happens even without a director, then hands view and sound to the
// level camera. Its object and its components are switched on separately, because either may be
// off.
void SimplePlayerHealth::DeadFalse() {
  gameObject()->SetActive(false);
  InGame* director = InGame::instance.get();
  if (!director) return;
  if (Camera* cam = director->LevelCamera.get()) {
    cam->gameObject()->SetActive(true);
    cam->SetEnabled(true);
    if (auto* listener = cam->GetComponent<AudioListener>()) listener->SetEnabled(true);
  }
  for (auto& go : director->DeadFalse)
    if (go) go->SetActive(false);
}

void SimplePlayerHealth::gameOver() {
  Firebase_Analytics::SelectContent("Dead", "Mission " + Str(GameManager::MissionCount()));
  if (LevelController_Korvid* lc = LevelController_Korvid::instance.get()) lc->MissionFailedWith(failTitle, failReason);
}

void SimplePlayerHealth::MissionFailed() { StartCoroutine(TimeOutSequence()); }

// Takes 100 health after the delay instead of calling Die, so a time-out follows the same path as
// any death: 80 becomes -20 and Update does the rest.
Coroutine SimplePlayerHealth::TimeOutSequence() {
  if (cameraShake) cameraShake->shakecamera();
  hitSound();
  Marker(transform());
  co_await WaitForSeconds(kTimeOutDelay);
  health -= 100.0f;
}

void SimplePlayerHealth::ReloadScene() { StartCoroutine(FadeOutSequence()); }

// Goes black and loads scene 0 after 1.5 s in total: 0.5 s before the blackout and 1 s of black.
Coroutine SimplePlayerHealth::FadeOutSequence() {
  co_await WaitForSeconds(0.5f);
  if (canvas) canvas->gameObject()->SetActive(false);
  AudioListener::SetPause(true);
  auto* check = GetComponent<PlayerCheck>();
  Camera* cam = check && check->cameraMain ? check->cameraMain.get() : Camera::main();
  if (cam) {
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    // An empty mask draws no objects, so only the black clear colour remains.
    cam->cullingMask = 0;
  }
  co_await WaitForSeconds(1.0f);
  SceneManager::LoadScene(0);
}

}  // namespace sl::game
