#pragma once
// A zombie's health: takes the player's shots and blasts like a soldier (head shots tenfold,
// the floating bar, hit and kill markers), and hits on a zombie whose Qorxmaq flag is set
// frighten the civilians. At death it becomes a ragdoll, counts the kill once however many
// blast hits land in the same frame, and its health component goes.
#include <memory>

#include "game/weapon/HealthManager.h"

namespace sl {
class Animator;
class RectTransform;
class Template;
}  // namespace sl

namespace sl::game {

class HealthBillboardManager;

class ZombiHealth : public HealthManager {
  SL_OBJECT(ZombiHealth, HealthManager)

 public:
  static constexpr float kHeadShotFactor = 10.0f;  // damage of a head shot, times
  static constexpr float kDeathImpulse = 300.0f;   // push on the struck part at death

  float health = 100.0f;
  std::shared_ptr<Template> healthHUD;    // the floating bar
  std::shared_ptr<Template> bloodSample;  // effect at each hit
  bool headshot = false;                  // head hits count tenfold
  float totalHealth = 0.0f;               // health at creation
  ObjectRef<Transform> hud;               // the created bar
  ObjectRef<RectTransform> healthBar;     // its "Bar" child
  float originalBarScale = 0.0f;          // full width of "Bar" [Units: canvas]
  ObjectRef<HealthBillboardManager> healthUI;
  ObjectRef<Animator> anim;

  void TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                  GameObject* origin) override;
  // Ragdoll without behaviours, bar and agent; kill sound; one enemy fewer; this component goes.
  void Kill();
  // Width of "Bar" from health.
  void UpdateHealthBar();
  // Every rigidbody below the zombie becomes a free ragdoll body at rest.
  void RemoveAllForces();

  void Awake() override;

 private:
  bool IsHead(Collider* bodyPart) const;
};

}  // namespace sl::game
