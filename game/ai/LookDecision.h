#pragma once
// Sight: the player within viewRadius, inside the view cone, with nothing in between.
#include "game/ai/Decision.h"

namespace sl::game {

class LookDecision : public Decision {
  SL_OBJECT(LookDecision, Decision)

 public:
  bool Decide(StateController* controller) override;
  // True when the first collider found lies inside the cone and sight is clear.
  static bool MyHandleTargets(StateController* controller, bool hasTargets, const std::vector<Collider*>& targets);
};

}  // namespace sl::game
