#pragma once
// A state of the soldiers' machine: actions run every tick, then the transitions in order.
#include <vector>

#include "engine/math/Color.h"
#include "game/ai/Action.h"
#include "game/ai/Decision.h"
#include "game/ai/Transition.h"

namespace sl::game {

class State : public Object {
  SL_OBJECT(State, Object)

 public:
  std::vector<std::shared_ptr<Action>> actions;
  std::vector<Transition> transitions;
  Color sceneGizmoColor = Color::grey;  // editor aid

  // One tick: every action, then the transitions until one changes the state.
  void UpdateState(StateController* controller);
  // Act of every action, in order.
  void DoActions(StateController* controller);
  // Asks the transitions in order; stops at the first that changes the controller's state, and
  // runs the new state's entry.
  void CheckTransitions(StateController* controller);
  // Entry: OnEnableAction of every action in order, then OnEnableDecision of every
  // transition's decision, last transition first.
  void OnEnableActions(StateController* controller);
};

}  // namespace sl::game
