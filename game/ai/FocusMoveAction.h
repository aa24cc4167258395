#pragma once
// Strafes to the agent's destination while facing personalTarget: turns in place first, then
// moves sideways, raising the gun while a clear shot exists and stopping when one appears on
// the way to anywhere but cover. currentDest and aligned belong to the asset.
#include <memory>

#include "engine/math/Vector3.h"
#include "game/ai/Action.h"
#include "game/ai/ClearShotDecision.h"

namespace sl::game {

class FocusMoveAction : public Action {
  SL_OBJECT(FocusMoveAction, Action)

 public:
  std::shared_ptr<ClearShotDecision> clearShotDecision;
  Vector3 currentDest;
  bool aligned = false;

  void Act(StateController* controller) override;
  void OnEnableAction(StateController* controller) override;
};

}  // namespace sl::game
