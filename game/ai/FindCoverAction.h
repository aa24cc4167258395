#pragma once
// On entry, picks the nearest acceptable cover spot and runs there.
#include "game/ai/Action.h"

namespace sl::game {

class FindCoverAction : public Action {
  SL_OBJECT(FindCoverAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
