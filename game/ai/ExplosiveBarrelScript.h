#pragma once
// An explosive barrel. Once set off (explode, by a shot, a bullet, a blast or a grenade) it
// counts itself for the mission's reward and, after a short random delay, leaves a broken barrel
// behind, blasts everything within its radius (throwing barrels and enemies, hitting each enemy
// once, setting off barrels, gas tanks and practice targets, letting the enemies hear the
// player), puts the ground explosion on the ground below and is gone.
#include <memory>

#include "engine/core/Component.h"
#include "game/weapon/Explosive.h"

namespace sl {
class Template;
}

namespace sl::game {

class ExplosiveBarrelScript : public Component, public Explosive {
  SL_OBJECT(ExplosiveBarrelScript, Component)

 public:
  static constexpr float kGroundRay = 50.0f;         // how far below the ground explosion may land [Units: world]

  float randomTime = 0.0f;        // the delay of this explosion [Units: s]
  bool routineStarted = false;    // the explosion sequence runs
  bool explode = false;           // set off
  std::shared_ptr<Template> explosionPrefab;        // the ground explosion
  std::shared_ptr<Template> destroyedBarrelPrefab;  // the broken barrel left behind
  float minTime = 0.05f, maxTime = 0.25f;  // range of the delay [Units: s]
  float explosionRadius = 12.5f;  // [Units: world]
  float explosionForce = 4000.0f;
  float bulletDamage = 100.0f;    // the hit each enemy caught takes

  void SetOff() override { explode = true; }

  void Update() override;

 private:
  // The timed explosion sequence.
  Coroutine Explode();
};

}  // namespace sl::game
