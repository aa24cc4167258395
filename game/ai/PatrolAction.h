#pragma once
// Walks the patrol points in turn, waiting at each.
#include "game/ai/Action.h"

namespace sl::game {

class PatrolAction : public Action {
  SL_OBJECT(PatrolAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
  // One patrol tick: speed, the wait at an arrived point, the destination.
  void Patrol(StateController* controller);
};

}  // namespace sl::game
