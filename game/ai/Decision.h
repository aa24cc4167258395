#pragma once
// A test a state asks in its transitions. Decisions are shared assets: every soldier whose
// states name one uses the same object, so its fields are shared by all of them; a soldier's
// own memory lives in its StateController.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace sl {
class Collider;
}

namespace sl::game {

class StateController;

class Decision : public Object {
  SL_OBJECT(Decision, Object)

 public:
  // What CheckTargetsInRadius hands its caller: the controller, whether anything was found and
  // the colliders found (in their creation order).
  using HandeTargets = std::function<bool(StateController* controller, bool hasTargets,
                                          const std::vector<Collider*>& targets)>;

  // The answer for this soldier now.
  virtual bool Decide(StateController* controller) = 0;
  // Prepares for a soldier entering a state whose transition holds this decision.
  virtual void OnEnableDecision(StateController* controller) { (void)controller; }

  // False when the player is dead; otherwise what handleTargets answers for the colliders of
  // the target mask within radius of the soldier [Units: world].
  static bool CheckTargetsInRadius(StateController* controller, float radius, const HandeTargets& handleTargets);
};

}  // namespace sl::game
