#pragma once
// Something a state does every tick. Actions are shared assets like decisions: their fields
// belong to the asset, not to the soldier running it.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace sl::game {

class StateController;

class Action : public Object {
  SL_OBJECT(Action, Object)

 public:
  // Runs every tick while the state is current.
  virtual void Act(StateController* controller) = 0;
  // Runs once when the soldier enters the state.
  virtual void OnEnableAction(StateController* controller) { (void)controller; }
};

}  // namespace sl::game
