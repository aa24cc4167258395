#pragma once
// Stays crouched in cover for a random time, turning towards the player.
#include "game/ai/Action.h"

namespace sl::game {

class TakeCoverAction : public Action {
  SL_OBJECT(TakeCoverAction, Action)

 public:
  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
  int coverMin = 2;  // shortest stay [Units: s]
  int coverMax = 5;  // longest stay, excluded [Units: s]

  // Turns the soldier towards personalTarget when it faces more than 5 degrees away.
  void Rotating(StateController* controller);
};

}  // namespace sl::game
