#pragma once
// On entry, runs to where the shot was heard.
#include "game/ai/Action.h"

namespace sl::game {

class GoToShotSpotAction : public Action {
  SL_OBJECT(GoToShotSpotAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
