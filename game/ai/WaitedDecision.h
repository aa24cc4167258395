#pragma once
// A random wait of up to maxTimeToWait since the state was entered. The wait and its start
// belong to the asset.
#include "game/ai/Decision.h"

namespace sl::game {

class WaitedDecision : public Decision {
  SL_OBJECT(WaitedDecision, Decision)

 public:
  float maxTimeToWait = 0.0f;  // [Units: s]
  float timeToWait = 0.0f;     // [Units: s]
  float startTime = 0.0f;      // game time of the entry [Units: s]

  bool Decide(StateController* controller) override;
  void OnEnableDecision(StateController* controller) override;
};

}  // namespace sl::game
