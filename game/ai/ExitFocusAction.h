#pragma once
// On entry, drops focus and alerts and turns towards personalTarget.
#include "game/ai/Action.h"

namespace sl::game {

class ExitFocusAction : public Action {
  SL_OBJECT(ExitFocusAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
