/*
 * Resets a soldier's focus and both alert flags once on entry, leaving nothing for Act to do.
 */
#include "game/ai/ExitFocusAction.h"

#include "game/ai/StateController.h"

namespace sl::game {

void ExitFocusAction::Reflect(TypeBuilder<ExitFocusAction>&) {}

void ExitFocusAction::Act(StateController*) {}

void ExitFocusAction::OnEnableAction(StateController* controller) {
  controller->focusSight = false;
  controller->variables.feelAlert = false;
  controller->variables.hearAlert = false;
  controller->SetStrafing(false);
  // The destination gives him something to turn to, while zero speed keeps him from walking there.
  controller->SetDestination(controller->personalTarget);
  controller->SetSpeed(0.0f);
}

}  // namespace sl::game
