#pragma once
// Aims at the player whenever its own hearing decision hears or perceives it; on entry looks
// ahead along the soldier's facing.
#include <memory>

#include "game/ai/Action.h"
#include "game/ai/HearDecision.h"

namespace sl::game {

class DebugAimAction : public Action {
  SL_OBJECT(DebugAimAction, Action)

 public:
  DebugAimAction();

  std::shared_ptr<HearDecision> hearDecision;  // made with the asset

  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
