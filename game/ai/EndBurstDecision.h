#pragma once
// The burst is over.
#include "game/ai/Decision.h"

namespace sl::game {

class EndBurstDecision : public Decision {
  SL_OBJECT(EndBurstDecision, Decision)

 public:
  bool Decide(StateController* controller) override;
};

}  // namespace sl::game
