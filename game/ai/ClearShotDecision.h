#pragma once
// A shot at the player is possible: the player is near (targetNear), or nothing stands between
// the soldier's gun height and personalTarget.
#include <memory>

#include "game/ai/FocusDecision.h"

namespace sl::game {

class ClearShotDecision : public Decision {
  SL_OBJECT(ClearShotDecision, Decision)

 public:
  std::shared_ptr<FocusDecision> targetNear;

  bool Decide(StateController* controller) override;
  // A sphere sweep over the near radius and a ray to personalTarget, both clear (or striking
  // the player).
  bool HaveClearShot(StateController* controller);
};

}  // namespace sl::game
