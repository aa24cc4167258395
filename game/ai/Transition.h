#pragma once
// One line of a state's transition list: ask the decision, go to trueState or falseState.
#include <memory>

namespace sl::game {

class Decision;
class State;

struct Transition {
  std::shared_ptr<Decision> decision;
  std::shared_ptr<State> trueState;   // next state when the decision holds
  std::shared_ptr<State> falseState;  // next state when it does not
};

}  // namespace sl::game
