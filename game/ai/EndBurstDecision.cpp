/*
 * Compares two counters kept in the soldier's own variables.
 */
#include "game/ai/EndBurstDecision.h"

#include "game/ai/StateController.h"

namespace sl::game {

void EndBurstDecision::Reflect(TypeBuilder<EndBurstDecision>&) {}

bool EndBurstDecision::Decide(StateController* controller) {
  // With shotsInRound 5, true from currentShots 5 onwards.
  return controller->variables.shotsInRound <= controller->variables.currentShots;
}

}  // namespace sl::game
