#pragma once
// The burst is over, the stay in cover is not, and there is a cover spot to go to.
#include "game/ai/Decision.h"

namespace sl::game {

class TakeCoverDecision : public Decision {
  SL_OBJECT(TakeCoverDecision, Decision)

 public:
  bool Decide(StateController* controller) override;
};

}  // namespace sl::game
