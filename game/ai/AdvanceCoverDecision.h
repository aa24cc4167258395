#pragma once
// Change cover: after more than waitRounds entries of its state, by the round's draw, and only
// while the player is not near.
#include <memory>

#include "game/ai/FocusDecision.h"

namespace sl::game {

class AdvanceCoverDecision : public Decision {
  SL_OBJECT(AdvanceCoverDecision, Decision)

 public:
  int waitRounds = 1;
  std::shared_ptr<FocusDecision> targetNear;

  bool Decide(StateController* controller) override;
  void OnEnableDecision(StateController* controller) override;
};

}  // namespace sl::game
