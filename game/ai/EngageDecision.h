#pragma once
// Keeps engaging while the player is seen or near, and for up to blindEngageTime without
// contact; then answers false once and starts the count again.
#include <memory>

#include "game/ai/FocusDecision.h"
#include "game/ai/LookDecision.h"

namespace sl::game {

class EngageDecision : public Decision {
  SL_OBJECT(EngageDecision, Decision)

 public:
  std::shared_ptr<LookDecision> isViewing;
  std::shared_ptr<FocusDecision> targetNear;

  bool Decide(StateController* controller) override;
};

}  // namespace sl::game
