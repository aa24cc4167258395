#pragma once
// Turns on the spot towards personalTarget.
#include "game/ai/Action.h"

namespace sl::game {

class SpotFocusAction : public Action {
  SL_OBJECT(SpotFocusAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
