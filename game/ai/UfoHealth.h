#pragma once
// An alien's health. Only the visible bullet hurts it (its zones are bullet-only). The first
// alien to survive a hit while none is fleeing runs for the UFO (its AutoTarget heads for the
// UFO's approach point and its UFOLine takes it aboard); every hit raises the director's alien
// alert. At death it becomes a ragdoll, counts the kill and frees the flight for the next alien.
#include <memory>

#include "game/weapon/HealthManager.h"

namespace sl {
class Animator;
class RectTransform;
class Rigidbody;
class Template;
}  // namespace sl

namespace sl::game {

class HealthBillboardManager;

class UfoHealth : public HealthManager {
  SL_OBJECT(UfoHealth, HealthManager)

 public:
  static constexpr float kHeadShotFactor = 10.0f;  // damage of a head shot, times
  static constexpr float kDeathImpulse = 300.0f;   // push on the body at death

  float health = 100.0f;
  std::shared_ptr<Template> healthHUD;      // the floating bar
  ObjectRef<Transform> healthHUDposition;   // the bar is created under it (the alien when unset)
  std::shared_ptr<Template> bloodSample;    // effect at each hit
  bool headshot = false;                    // head hits count tenfold
  float totalHealth = 0.0f;                 // health at creation
  ObjectRef<Transform> hud;                 // the created bar
  ObjectRef<RectTransform> healthBar;       // its "Bar" child
  float originalBarScale = 0.0f;            // full width of "Bar" [Units: canvas]
  ObjectRef<HealthBillboardManager> healthUI;
  ObjectRef<Animator> anim;
  ObjectRef<Rigidbody> rigidBody;           // the alien's own body (on its root)

  void TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                  GameObject* origin) override;
  // Ragdoll, bar gone, kill sound, one enemy fewer; the behaviours and the agent stop.
  void Kill();
  // Width of "Bar" from health.
  void UpdateHealthBar();
  // Every rigidbody below the alien becomes a free ragdoll body at rest.
  void RemoveAllForces();

  void Awake() override;

 private:
  bool IsHead(Collider* bodyPart) const;
  // Sends this alien running for the UFO when no other alien is.
  void Flee();
};

}  // namespace sl::game
