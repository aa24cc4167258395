/*
 * Runs a state's actions and then its transitions against the controller passed in, keeping no
 * per-soldier data of its own. A successful transition swaps the controller's state and runs the
 * new state's entry at once, but that state's actions first act on the next tick.
 */
#include "game/ai/State.h"

#include "game/ai/StateController.h"

namespace sl::game {

void State::Reflect(TypeBuilder<State>& t) {
  t.Field("actions", &State::actions)
      .Field("transitions", &State::transitions)
      .Field("sceneGizmoColor", &State::sceneGizmoColor);
}

void State::UpdateState(StateController* controller) {
  DoActions(controller);
  CheckTransitions(controller);
}

void State::DoActions(StateController* controller) {
  for (const auto& a : actions)
    if (a) a->Act(controller);
}

void State::CheckTransitions(StateController* controller) {
  for (const Transition& t : transitions) {
    if (!t.decision) continue;
    bool ok = t.decision->Decide(controller);
    const std::shared_ptr<State>& next = ok ? t.trueState : t.falseState;
    // False means that the soldier stays, and the next transition is asked. Earlier transitions
    // therefore take priority over later ones.
    if (controller->TransitionToState(next, t.decision.get())) {
      // The new state is held by the controller now; this one may be gone after its entry.
      std::shared_ptr<State> entered = controller->currentState;
      entered->OnEnableActions(controller);
      // At most one change per tick; going on would read the transitions of a state that has been
      // left.
      return;
    }
  }
}

void State::OnEnableActions(StateController* controller) {
  for (const auto& a : actions)
    if (a) a->OnEnableAction(controller);
  for (auto it = transitions.rbegin(); it != transitions.rend(); ++it)
    if (it->decision) it->decision->OnEnableDecision(controller);
}

}  // namespace sl::game
