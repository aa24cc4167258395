#pragma once
// A soldier's health: takes the player's shots and explosions, plays the hit reaction, shows
// the floating health bar, wakes the soldier and its neighbours, decides head shots, and at
// death turns the soldier into a ragdoll without AI and counts the kill.
#include <memory>

#include "engine/core/ObjectRef.h"
#include "game/weapon/HealthManager.h"

namespace sl {
class Animator;
class RectTransform;
class Template;
}

namespace sl::game {

class HealthBillboardManager;
class NearEnemy;
class StateController;

class EnemyHealth : public HealthManager {
  SL_OBJECT(EnemyHealth, HealthManager)

 public:
  static constexpr float kHeadShotFactor = 10.0f;  // damage of a head shot, times
  static constexpr float kDeathImpulse = 300.0f;   // push on the struck part at death

  float health = 100.0f;
  std::shared_ptr<Template> healthHUD;  // the floating bar created above the soldier
  bool headshot = false;                // head shots are possible on this soldier
  float totalHealth = 0.0f;             // health at creation
  ObjectRef<Transform> weapon;          // the gun (parent of "muzzle")
  ObjectRef<Transform> hud;             // the created bar
  ObjectRef<RectTransform> healthBar;   // the bar's "Bar" child
  float originalBarScale = 0.0f;        // full width of "Bar" [Units: canvas]
  ObjectRef<HealthBillboardManager> healthUI;
  ObjectRef<Animator> anim;
  ObjectRef<StateController> controller;
  ObjectRef<GameObject> Shadow;         // blob shadow, removed at death
  bool AlarmEnemyCheck = false;         // the mission runs in alarm mode
  bool senigordu = false;               // already near-alerted (one shot)
  ObjectRef<NearEnemy> _NearEnemy;
  bool checkHeadShoot = false;          // took a head shot; never cleared

  void TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                  GameObject* origin) override;
  // The death sequence.
  void Kill();
  // One-shot alert from a neighbour or the mission alarm.
  void nearAlert();
  // Width of "Bar" from health.
  void UpdateHealthBar();
  // Every rigidbody below the soldier becomes a free ragdoll body at rest.
  void RemoveAllForces();
  // Asks the director to sound the mission alarm a second later.
  void AlarmInvokeNew();
  // Does nothing.
  void AlarmAll();

  void Awake() override;

 private:
  // True when the struck collider sits on the head bone.
  bool IsHead(Collider* bodyPart);
};

}  // namespace sl::game
