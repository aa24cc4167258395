/*
 * Tests whether a soldier belongs in cover, using the timer and stay length that TakeCoverAction
 * keeps in the controller's variables.
 */
#include "game/ai/TakeCoverDecision.h"

#include "game/ai/StateController.h"

namespace sl::game {

void TakeCoverDecision::Reflect(TypeBuilder<TakeCoverDecision>&) {}

bool TakeCoverDecision::Decide(StateController* controller) {
  const EnemyVariables& v = controller->variables;
  return v.shotsInRound <= v.currentShots && v.waitInCoverTimer <= v.coverTime && !controller->CoverSpot().IsInfinite();
}

}  // namespace sl::game
