/*
 * Reports the controller's feelAlert flag unchanged; ExitFocusAction is what lowers it again.
 */
#include "game/ai/FeelAlertDecision.h"

#include "game/ai/StateController.h"

namespace sl::game {

void FeelAlertDecision::Reflect(TypeBuilder<FeelAlertDecision>&) {}

bool FeelAlertDecision::Decide(StateController* controller) {
  return controller->variables.feelAlert;
}

}  // namespace sl::game
