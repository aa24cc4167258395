/*
 * Decides whether a soldier stays engaged, with blindEngageTimer on the controller carrying the
 * time without contact from one call to the next.
 */
#include "game/ai/EngageDecision.h"

#include "game/ai/StateController.h"

namespace sl::game {

void EngageDecision::Reflect(TypeBuilder<EngageDecision>& t) {
  t.Field("isViewing", &EngageDecision::isViewing).Field("targetNear", &EngageDecision::targetNear);
}

bool EngageDecision::Decide(StateController* controller) {
  // Sight is asked first; when it succeeds the nearness check is not run.
  if ((isViewing && isViewing->Decide(controller)) || (targetNear && targetNear->Decide(controller))) {
    controller->variables.blindEngageTimer = 0.0f;
    return true;
  }
  // The timer is compared and reset here but not advanced.
  if (controller->variables.blindEngageTimer >= controller->blindEngageTime) {
    controller->variables.blindEngageTimer = 0.0f;
    return false;
  }
  return true;
}

}  // namespace sl::game
