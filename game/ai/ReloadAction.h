#pragma once
// Starts the reload animation when the magazine is empty.
#include "game/ai/Action.h"

namespace sl::game {

class ReloadAction : public Action {
  SL_OBJECT(ReloadAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
