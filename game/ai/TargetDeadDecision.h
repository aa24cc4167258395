#pragma once
// The player is dead. A player without a health component is reported and counts as alive.
#include "game/ai/Decision.h"

namespace sl::game {

class TargetDeadDecision : public Decision {
  SL_OBJECT(TargetDeadDecision, Decision)

 public:
  bool Decide(StateController* controller) override;
};

}  // namespace sl::game
