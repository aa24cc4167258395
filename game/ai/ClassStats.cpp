/*
 * Binds the weapon-class tuning fields to the names by which the type registry knows them; the
 * class has no behaviour of its own, and the soldier code reads the values directly.
 */
#include "game/ai/ClassStats.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Template.h"

namespace sl::game {

void ClassStats::Reflect(TypeBuilder<ClassStats>& t) {
  // A field added to the header needs its own entry in this chain to be reachable by name.
  t.Field("aimOffset", &ClassStats::aimOffset)
      .Field("leftArmAim", &ClassStats::leftArmAim)
      .Field("leftArmGuard", &ClassStats::leftArmGuard)
      .Field("changeCoverChance", &ClassStats::changeCoverChance)
      .Field("weaponType", &ClassStats::weaponType)
      .Field("bulletDamage", &ClassStats::bulletDamage)
      .Field("shotSound", &ClassStats::shotSound)
      .Field("reloadSound", &ClassStats::reloadSound)
      .Field("shotRateFactor", &ClassStats::shotRateFactor)
      .Field("shotErrorRate", &ClassStats::shotErrorRate)
      .Field("muzzleFlash", &ClassStats::muzzleFlash)
      .Field("shot", &ClassStats::shot)
      .Field("sparks", &ClassStats::sparks)
      .Field("bulletHole", &ClassStats::bulletHole);
}

}  // namespace sl::game
