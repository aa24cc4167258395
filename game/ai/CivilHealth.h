#pragma once
// A protected character's health (a civilian, a hostage, a police officer): any damage fails
// the mission. The civilian plays its hit or death pose, the view goes to a camera on it, and
// the failure panel opens 0.2 s (killed) or 1.5 s (wounded) later saying why: shot, bled out
// or, for a hostage, executed; an officer's panel says an officer was shot. With Healtdecline
// its health follows the mission timer: the bar shows once fewer than 20 s are left and the
// civilian dies when the time runs out. Hits on a civilian whose Qorxmaq flag is set start the
// director's fear sequence. The failure is one-shot, and once the mission is won or lost by
// something else hits change nothing.
#include <memory>
#include <string>

#include "game/weapon/HealthManager.h"

namespace sl {
class Animator;
class NavMeshAgent;
class RectTransform;
class Template;
}  // namespace sl

namespace sl::game {

class HealthBillboardManager;

class CivilHealth : public HealthManager {
  SL_OBJECT(CivilHealth, HealthManager)

 public:
  static constexpr float kHeadShotFactor = 10.0f;    // damage of a head shot, times
  static constexpr float kKilledDelay = 0.2f;        // death to failure panel [Units: s]
  static constexpr float kWoundedDelay = 1.5f;       // wound to failure panel [Units: s]
  static constexpr float kBleedBarShown = 20.0f;     // the bar shows below this many seconds left
  static constexpr float kBleedBarDuration = 150.0f; // the bleeding bar's decayDuration [Units: s]
  static constexpr const char* kFailureLog = "Game  Over from Knife";

  float health = 100.0f;
  std::shared_ptr<Template> healthHUD;    // the floating bar created above the civilian
  std::shared_ptr<Template> bloodSample;  // blood effect at each hit
  bool headshot = false;                  // head hits count tenfold
  float totalHealth = 0.0f;               // health at creation
  ObjectRef<Transform> hud;               // the created bar
  ObjectRef<RectTransform> healthBar;     // its "Bar" child
  float originalBarScale = 0.0f;          // full width of "Bar" [Units: canvas]
  ObjectRef<HealthBillboardManager> healthUI;
  ObjectRef<Animator> anim;
  ObjectRef<NavMeshAgent> agent;          // its mover, if any
  bool Healtdecline = false;              // health follows the mission timer
  float time = 0.0f;                      // not read
  bool Police = false;                    // a police officer: the failure says an officer was shot

  void TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                  GameObject* origin) override;
  // Width of "Bar" from health, never beyond full.
  void UpdateHealthBar();
  // Death: the bar goes, the kill sound plays, the behaviours go and the agent stops.
  void Kill();
  // Hands the view to a camera on the civilian and hides the player and the HUD.
  void DeadFalse();
  // The failure panel, saying why.
  void gameOver();
  // Every rigidbody below the civilian becomes a free ragdoll body at rest.
  void RemoveAllForces();
  // The hostage is killed by its captors: 100 damage from `from`; the panel says it was executed.
  void Execute(const Vector3& from);
  // Hits taken from shots and blasts (not the bleeding out nor an execution).
  int shotHits() const { return shotHits_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  enum class Cause { Shot, BledOut, Executed };
  Cause cause_ = Cause::Shot;
  bool failed_ = false;  // this civilian has failed the mission
  int shotHits_ = 0;
  // True when the struck collider sits on the head bone.
  bool IsHead(Collider* bodyPart) const;
  // The failure steps of a first hurt: the view, the game-over flag and the panel later.
  void Fail(float delay);
};

}  // namespace sl::game
