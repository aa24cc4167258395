#pragma once
// Hearing: a shot heard (through AlertCallback), or the player seen to move within the
// perception radius. lastPos and currentPos belong to the asset.
#include "game/ai/Decision.h"
#include "engine/math/Vector3.h"

namespace sl::game {

class HearDecision : public Decision {
  SL_OBJECT(HearDecision, Decision)

 public:
  Vector3 lastPos = Vector3::positiveInfinity;
  Vector3 currentPos = Vector3::positiveInfinity;

  bool Decide(StateController* controller) override;
  void OnEnableDecision(StateController* controller) override;
  // True when the first collider found has moved since the last check.
  bool MyHandleTargets(StateController* controller, bool hasTargets, const std::vector<Collider*>& targets);
};

}  // namespace sl::game
