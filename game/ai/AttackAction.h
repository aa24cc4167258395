#pragma once
// Fires bursts at personalTarget once the gun is up and on target, with a spread, tracers,
// muzzle flashes and surface effects; a hit on the player deals the class's damage. The
// player's difficulty scales the spread, the start delay and the damage (the soldier's
// `difficulty`).
#include "game/ai/Action.h"
#include "engine/math/Vector3.h"

namespace sl::game {

class AttackAction : public Action {
  SL_OBJECT(AttackAction, Action)

 public:
  float startShootDelay = 0.2f;  // the gun must be up and on target this long [Units: s]
  float aimAngleGap = 30.0f;     // largest gap between gun and target that fires [Units: degrees]

  static constexpr float kMissDistance = 500.0f;  // a shot that strikes nothing is drawn this far
  static constexpr float kFlashTime = 0.1f;       // [Units: s]
  static constexpr float kSoundVolume = 2.0f;

  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;

  // Gun up, on target (or the target within 0.5 of the muzzle) and held there long enough.
  bool CanShoot(StateController* controller);
  // One step of the shot cycle: a bullet leaves at its start, the shot counts at its end.
  void Shoot(StateController* controller);
  // Casts one bullet from the muzzle with the soldier's spread.
  void CastShot(StateController* controller);
  // The shot's effects and, on the player, its damage.
  void DoShot(StateController* controller, const Vector3& direction, const Vector3& hitPoint, const Vector3& hitNormal,
              bool organic, Transform* target);
  // Removes a muzzle flash after its time.
  static void DestroyFlash(GameObject* flash);
};

}  // namespace sl::game
