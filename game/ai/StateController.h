#pragma once
// Runs one soldier's state machine each frame: the current state's actions, then its
// transitions in order. Holds the soldier's senses (view, perception and near radii, the
// cached line-of-sight test), its memory of the player and its cover, and the hooks that
// wake it (hearing, hits).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "game/ai/EnemyVariables.h"
#include "game/progress/PlayerSettings.h"

namespace sl {
class NavMeshAgent;
class Animator;
}

namespace sl::game {

class ClassStats;
class CoverLookup;
class Decision;
class EnemyAnimation;
class GeneralStats;
class State;

class StateController : public Component {
  SL_OBJECT(StateController, Component)

 public:
  // Senses after ChangeRadius.
  static constexpr float kAlertViewRadius = 350.0f;
  static constexpr float kAlertViewAngle = 90.0f;
  static constexpr float kAlertPerceptionRadius = 120.0f;

  std::shared_ptr<GeneralStats> generalStats;
  std::shared_ptr<ClassStats> classStats;
  std::shared_ptr<State> currentState;             // the state being run (the start state in content)
  std::shared_ptr<State> remainState;              // naming it in a transition means "stay"
  ObjectRef<Transform> aimTarget;                  // the player
  std::vector<ObjectRef<Transform>> patrolWayPoints;
  int bullets = 0;                                 // rounds left; the content value is the magazine size
  float viewRadius = 0.0f;                         // sight distance [Units: world]
  float viewAngle = 0.0f;                          // full width of the sight cone [Units: degrees]
  float perceptionRadius = 0.0f;                   // a moving target is noticed within [Units: world]
  float nearRadius = 0.0f;                         // half the perception radius at creation [Units: world]
  ObjectRef<NavMeshAgent> nav;
  int waypointIndex = 0;
  int maximumBurst = 7;                            // most shots in one burst
  float blindEngageTime = 30.0f;                   // engaging without contact lasts [Units: s]
  bool targetInSight = false;
  bool focusSight = false;                         // facing and tracking personalTarget
  bool reloading = false;
  bool hadClearShot = false;
  bool haveClearShot = false;
  int coverHash = -1;                              // identity of the cover chosen last; -1 none
  ObjectRef<EnemyAnimation> enemyAnimation;
  EnemyVariables variables;
  ObjectRef<CoverLookup> coverLookup;
  Vector3 personalTarget = Vector3::positiveInfinity;  // where the player is believed to be; infinite: unknown
  int magBullets = 0;
  bool aiActive = false;                           // the machine runs only while set
  bool checkedOnLoop = false;                      // blockedSight is this tick's
  bool blockedSight = false;
  float GunShotErrorRate = 0.0f;                   // spread of this soldier's shots
  // The player's difficulty as it acts on this soldier's stats: its spread, its delay before
  // the first shot and its damage (all 1 on normal). Read again every frame, so a change of
  // difficulty applies at once.
  DifficultyScales difficulty;

  // Every soldier's current cover spot by soldier identity; infinite: none.
  static std::unordered_map<int, Vector3>& coverSpot();

  // Makes nextState current unless it is remainState (or none); true when the state changed.
  bool TransitionToState(const std::shared_ptr<State>& nextState, Decision* decision);
  // Wakes the senses: view 350, cone 90 degrees, perception 120. nearRadius is kept.
  void ChangeRadius();
  // Hearing: remembers where a shot was, unless the player is dead.
  void AlertCallback(Vector3 target);
  // End of the reload animation: a full magazine.
  void EndReloadWeapon();
  // Whether cover or obstacles stand between the soldier's eyes and the player; cast at most
  // once per tick.
  bool BlockedSight();
  // True when another soldier's cover spot lies within margin of spot [Units: world].
  bool IsNearOtherSpot(const Vector3& spot, float margin) const;
  // This soldier's entry in coverSpot.
  Vector3 CoverSpot() const;
  void SetCoverSpot(const Vector3& spot);
  // The animator's "Strafe" and the flag.
  bool Strafing() const { return strafing_; }
  void SetStrafing(bool value);
  // The animator's "Aim" and the flag, written only on a change.
  bool Aiming() const { return aiming_; }
  void SetAiming(bool value);
  // Gun down for delay seconds, then up again.
  void UnstuckAim(float delay);

  // The player's health says dead (no player, or none on its root: alive).
  bool PlayerDead() const;
  // The player's position now; unknown without a player.
  Vector3 PlayerPosition() const;
  // The soldier's animator (on its object or below it), or nullptr.
  Animator* anim() const;
  // Sends the agent to target; an unknown target is not sent.
  void SetDestination(const Vector3& target) const;
  // The agent's speed, when there is an agent.
  void SetSpeed(float speed) const;
  // Sets the animator bool "Crouch" / reads it.
  void SetCrouch(bool on) const;
  bool Crouching() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Coroutine UnstuckAimSequence(float delay);
  bool strafing_ = false;
  bool aiming_ = false;
  mutable ObjectRef<Animator> anim_;
};

}  // namespace sl::game
