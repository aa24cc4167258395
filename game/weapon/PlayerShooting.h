#pragma once
// Resolves the player's rifle shots: a ray along the shot origin's forward axis tracks what the
// rifle points at every frame; Shoot hands the current hit to the struck hit zone (with a red
// puff where it strikes), slows time briefly on cars and barrels, leaves the shot effect, lets
// the enemies hear the shot and vibrates. The visible bullet (BulletScript) handles everything else the shot strikes.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "game/links/InterfaceRef.h"
#include "game/progress/VibrationSwitch.h"
#include "game/weapon/ShotHearing.h"

namespace sl {
class Template;
}

namespace sl::game {

class PlayerShooting : public Component, public VibrationSwitch {
  SL_OBJECT(PlayerShooting, Component)

 public:
  static inline ObjectRef<PlayerShooting> instance;  // the live one, set when created

  ObjectRef<Transform> shotOrigin;                      // origin of the shot ray; its forward is the ray
  LayerMask shotMask = LayerMask::DefaultRaycastLayers;  // layers the ray can hit
  float weaponRange = 150.0f;                           // ray length [Units: world, > 0]
  float bulletDamage = 10.0f;                           // damage per shot
  InterfaceRef<ShotHearing> alertManagement;            // the alert manager, hearer of shots
  RaycastHit HitBullet;                                 // the current aim hit; collider nullptr: none
  ObjectRef<Transform> HolePosition;                    // where the shot effect is created
  std::shared_ptr<Template> shotEffect;                 // created for every shot that hits
  std::shared_ptr<Template> fleshEffect;                // created where a shot strikes a hit zone (a red puff)
  bool vibrator = false;                                // vibrate on every shot
  int shotsFired = 0;                                   // shots of this mission
  int shotsOnTarget = 0;                                // of them, shots that struck a hit zone

  // Slow-motion scales and waits (scaled seconds) on a car or barrel.
  static constexpr float kSlowScale1 = 0.6f, kSlowWait1 = 0.2f, kSlowScale2 = 0.4f, kSlowWait2 = 0.05f;

  // Resolves one shot against the current aim.
  void Shoot();
  // Receiver of "PlayerDead"; nothing to do.
  void PlayerDead();
  // The settings screen's vibration switch.
  void SetVibrator(bool on) override { vibrator = on; }
  // The collider the aim ray strikes now (absent once destroyed), or nullptr.
  Collider* aimCollider() const;
  // Slow-motion sequences still running.
  int slowMotionRunning() const { return slowMotionRunning_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void TrackAim();
  Coroutine SlowMotion();
  ObjectRef<Collider> hitCollider_;
  int slowMotionRunning_ = 0;
};

}  // namespace sl::game
