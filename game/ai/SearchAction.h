#pragma once
// Runs to where the player is believed to be.
#include "game/ai/Action.h"

namespace sl::game {

class SearchAction : public Action {
  SL_OBJECT(SearchAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
