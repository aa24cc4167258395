#pragma once
// The soldier has been hit or near-alerted.
#include "game/ai/Decision.h"

namespace sl::game {

class FeelAlertDecision : public Decision {
  SL_OBJECT(FeelAlertDecision, Decision)

 public:
  bool Decide(StateController* controller) override;
};

}  // namespace sl::game
