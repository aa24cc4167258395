#pragma once
// Weapon-class tuning shared by every soldier that names this asset: aim pose offsets, cover
// habits, damage, fire rate and the effects of a shot.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace sl {
class AudioClip;
class Template;
}

namespace sl::game {

class ClassStats : public Object {
  SL_OBJECT(ClassStats, Object)

 public:
  Vector3 aimOffset;                     // spine turn added while aiming [Units: Euler degrees]
  Vector3 leftArmAim;                    // left upper arm turn added while aiming [Units: Euler degrees]
  Vector3 leftArmGuard;                  // left upper arm turn added with the gun down [Units: Euler degrees]
  int changeCoverChance = 0;             // chance to move to new cover each round [Units: percent, 0-100]
  int weaponType = 0;                    // the animator's "Weapon"
  float bulletDamage = 0.0f;             // damage of one hit on the player
  std::shared_ptr<AudioClip> shotSound;    // played at the muzzle, volume 2
  std::shared_ptr<AudioClip> reloadSound;  // played at the muzzle, volume 2
  float shotRateFactor = 1.0f;           // how fast a shot cycle runs [Limit: > 0]
  float shotErrorRate = 0.0f;            // kept for content; the spread comes from the soldier
  std::shared_ptr<Template> muzzleFlash;  // shown at the muzzle for 0.1 s
  std::shared_ptr<Template> shot;         // the tracer
  std::shared_ptr<Template> sparks;       // where a shot strikes a surface
  std::shared_ptr<Template> bulletHole;   // left on a struck surface
};

}  // namespace sl::game
