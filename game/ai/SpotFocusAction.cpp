/*
 * Keeps personalTarget as the agent's destination at zero speed; an infinite target leaves the
 * earlier destination in place.
 */
#include "game/ai/SpotFocusAction.h"

#include "game/ai/StateController.h"

namespace sl::game {

void SpotFocusAction::Reflect(TypeBuilder<SpotFocusAction>&) {}

void SpotFocusAction::Act(StateController* controller) {
  controller->SetDestination(controller->personalTarget);
  controller->SetSpeed(0.0f);
}

void SpotFocusAction::OnEnableAction(StateController*) {}

}  // namespace sl::game
