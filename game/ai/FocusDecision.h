#pragma once
// Keeps track of the player by a sense: alerted and in clear sight, or within the sense's
// radius and in clear sight. radius belongs to the asset and is set when a state holding it as
// a transition's decision is entered.
#include "game/ai/Decision.h"

namespace sl::game {

enum class Sense { NEAR = 0, PERCEPTION = 1, VIEW = 2 };

class FocusDecision : public Decision {
  SL_OBJECT(FocusDecision, Decision)

 public:
  Sense sense = Sense::NEAR;
  bool invalidateCoverSpot = false;  // a hit forgets the soldier's cover spot
  float radius = 0.0f;               // [Units: world]

  bool Decide(StateController* controller) override;
  void OnEnableDecision(StateController* controller) override;
  // True when something was found and sight is clear.
  static bool MyHandleTargets(StateController* controller, bool hasTargets, const std::vector<Collider*>& targets);
};

}  // namespace sl::game
