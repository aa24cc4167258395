#pragma once
// The agent has arrived (within its stopping distance, no path being computed).
#include "game/ai/Decision.h"

namespace sl::game {

class ReachedPointDecision : public Decision {
  SL_OBJECT(ReachedPointDecision, Decision)

 public:
  bool Decide(StateController* controller) override;
};

}  // namespace sl::game
