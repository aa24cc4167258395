#include "game/bot/BotSkill.h"

#include <algorithm>

namespace sl::game {

BotSkill BotSkill::FromSkill(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  const float u = 1.0f - s;
  BotSkill b;
  b.skill = s;
  b.reactionSeconds = 0.25f + 1.6f * u;
  // Cubic, so the upper half of the range stays near a steady hand.
  b.aimErrorDegrees = 0.01f + 1.8f * u * u * u;
  b.turnRate = 45.0f + 135.0f * s;
  b.scopedTurnRate = 12.0f + 33.0f * s;
  b.settleSeconds = 0.1f + 0.5f * u;
  b.usesExplosives = s >= kExplosivesSkill;
  return b;
}

}  // namespace sl::game
