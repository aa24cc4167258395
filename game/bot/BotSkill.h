#pragma once
// How well the bot plays, from one skill value in [0, 1]: how long it takes to react to a new
// target, how far its shots stray, how fast it turns and how exactly it holds the crosshair, and
// whether it thinks of the barrels and the grenade. Skill 1 plays like a practised player; skill
// 0 reacts slowly, misses most shots and only ever aims at the soldiers.

namespace sl::game {

struct BotSkill {
  float skill = 0.8f;          // [0, 1]
  float reactionSeconds = 0;   // from spotting a new target to starting to turn [Units: s]
  float aimErrorDegrees = 0;   // spread of the point it believes it aims at [Units: degrees]
  float turnRate = 0;          // top turning speed without the scope [Units: degrees/s]
  float scopedTurnRate = 0;    // top turning speed through the scope [Units: degrees/s]
  float settleSeconds = 0;     // time the crosshair rests on the point before the release [Units: s]
  bool usesExplosives = false;  // shoots barrels among enemies and throws grenades at groups

  static constexpr float kExplosivesSkill = 0.5f;  // the least skill that thinks of them

  // The figures of a skill value (clamped to [0, 1]).
  static BotSkill FromSkill(float skill);
};

}  // namespace sl::game
