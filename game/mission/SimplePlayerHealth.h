#pragma once
// The player character's health: takes the soldiers' shots (camera shake, hit sound, a marker
// towards the shooter), heals with a health kit over 1.5 s, and turns the death into a mission
// failure: the kill camera shows the killer, the player and the HUD go, and 0.5 s later the
// failure panel opens with the death texts. Health 0 counts as dead. Also the time-out death of
// mission 5 and the alarm damage.
#include <memory>
#include <string>
#include <vector>

#include "game/weapon/HealthManager.h"

namespace sl {
class AudioClip;
class AudioSource;
class Template;
}  // namespace sl

namespace sl::game {

class CameraShake;
class DamageDirectionIndicator;

class SimplePlayerHealth : public HealthManager {
  SL_OBJECT(SimplePlayerHealth, HealthManager)

 public:
  static constexpr float kAlarmDamage = 10.0f;     // per alarm step
  static constexpr float kAlarmPeriod = 0.5f;      // [Units: s]
  static constexpr float kHealSeconds = 1.5f;      // length of the health-kit tween [Units: s]
  static constexpr float kGameOverDelay = 0.5f;    // death to failure panel [Units: s]
  static constexpr float kTimeOutDelay = 0.2f;     // time-out to death [Units: s]

  static constexpr float kFullHealth = 100.0f;     // a fresh player's health

  float health = kFullHealth;                      // hit points; dead at 0 or below
  ObjectRef<Transform> canvas;                     // the damage canvas (from InGame.HurtCanvas)
  std::shared_ptr<Template> hurtPrefab;            // one damage-direction marker
  float decayFactor = 0.8f;                        // the markers' fade rate [Units: 1/s]
  ObjectRef<DamageDirectionIndicator> hurtUI;      // added when created
  std::shared_ptr<AudioClip> knifeHitsfx;          // not played
  ObjectRef<CameraShake> cameraShake;              // jolted on every hit
  std::vector<std::shared_ptr<AudioClip>> HitClip; // hit sounds, one at random
  ObjectRef<AudioSource> HitSource;                // plays them
  ObjectRef<Transform> Killer;                     // hips bone of the last shooter
  bool UFO = false;                                // not used by code
  float lastclickTime = 0.0f;                      // not used by code
  static inline float Double_click_time = 0.0f;    // not used by code
  std::string failTitle = "You died";              // the failure panel's texts at the death; a
  std::string failReason = "Your mission has failed.";  // death with another cause names it

  void Awake() override;
  void Update() override;

  // One hit; location, direction and body part are ignored. origin may be nullptr.
  void TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                  GameObject* origin) override;
  void hitSound();
  // No health lost (or all of it healed back).
  bool IsFullLife() const { return health >= kFullHealth; }
  // Alarm damage every 0.5 s, first after 0.5 s, until dead.
  void Alarm();
  void AlarmTake();
  // Uses a health kit: health runs up to 100 over 1.5 s; nothing without a kit.
  void buyHealth();
  // Mission 5's time limit: a marker at the player, and death 0.2 s later.
  void MissionFailed();
  // Hides the player and the HUD and turns the level camera on.
  void DeadFalse();
  // The failure panel with the death texts.
  void gameOver();
  // Fades to black and loads scene 0.
  void ReloadScene();

 private:
  Coroutine TimeOutSequence();
  Coroutine FadeOutSequence();
  void Marker(Transform* at);
  void Die();
};

}  // namespace sl::game
