#pragma once
// Goes back to the soldier's cover spot.
#include "game/ai/Action.h"

namespace sl::game {

class ReturnToCoverAction : public Action {
  SL_OBJECT(ReturnToCoverAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
