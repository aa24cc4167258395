#pragma once
// What the bot sees of the explosives, as a player weighs them: a barrel with enemies standing
// within its blast (worth a shot), a group of soldiers gone to ground together (worth a
// grenade), and the throw that lands a grenade on a point. It only reads the scene.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/bot/BotEyes.h"

namespace sl {
class Collider;
}

namespace sl::game {

class BotExplosives {
 public:
  static constexpr int kBarrelVictims = 2;       // standing enemies a barrel must reach
  static constexpr float kBlastMargin = 2.0f;    // they stand this far inside its radius [Units: world]
  static constexpr int kGroupSize = 3;           // soldiers in cover a grenade is worth
  static constexpr float kGroupRadius = 9.0f;    // they are within this of their middle [Units: world]
  static constexpr float kGrenadeReach = 75.0f;  // the furthest a throw lands near enough [Units: world]
  static constexpr float kLongThrow = 110.0f;    // the furthest it throws at all, at those out of every
                                                 // line of fire [Units: world]
  static constexpr float kGrenadeSpeed = 40.0f;  // a grenade leaves the hand at about this [Units: world per second]
  static constexpr float kFriendRoom = 6.0f;     // beyond the blast, room kept from friends [Units: world]

  // A barrel whose blast would catch at least kBarrelVictims of `enemies`, at least as many as
  // it would wake without catching (those within earshot of it), and no friendly character,
  // seen in a clear line from `from` within `range`; the one catching the most. False when
  // there is none.
  static bool BarrelWorthAShot(const std::vector<BotTarget>& enemies, const Vector3& from, float range,
                               BotTarget& barrel);
  // The middle of `least` or more of `enemies` in cover (crouched, or hidden from `from`)
  // within kGroupRadius of it, within `reach` of `from` and with no friendly character within
  // a grenade's blast; the biggest such group. False when there is none.
  static bool GroupInCover(const std::vector<BotTarget>& enemies, const Vector3& from, int least, float reach,
                           Vector3& middle, int& count);
  // The pitch (degrees above level) of a throw at `speed` from `from` that lands on `to` under
  // `gravity` [Units: world per second^2, downwards > 0], the flatter of the two; false when the
  // point is out of reach.
  static bool ThrowPitch(const Vector3& from, const Vector3& to, float speed, float gravity, float& pitchDegrees);
  // A shot striking `struck` would set off an explosive (a barrel, a car or a gas tank) whose blast
  // reaches a friendly character (kFriendRoom beyond its radius).
  static bool SetsOffNearFriend(const Collider* struck);
  // A living character that is neither an enemy nor the player (or a civilian or police officer)
  // stands within `radius` of `point`.
  static bool FriendNear(const Vector3& point, float radius);
};

}  // namespace sl::game
