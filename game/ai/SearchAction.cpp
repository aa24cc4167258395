/*
 * Forgets cover, crouch and focus on entry, then chases personalTarget, sending it anew each tick
 * so that a changed target is followed.
 */
#include "game/ai/SearchAction.h"

#include "game/ai/EnemyAnimation.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void SearchAction::Reflect(TypeBuilder<SearchAction>&) {}

void SearchAction::Act(StateController* controller) {
  if (!controller->personalTarget.IsInfinite()) {
    if (controller->generalStats) controller->SetSpeed(controller->generalStats->chaseSpeed);
    controller->SetDestination(controller->personalTarget);
  } else {
    // With the target unknown, the soldier's own position replaces the old destination, which an
    // infinite one would leave standing.
    controller->SetDestination(controller->transform()->position());
  }
}

void SearchAction::OnEnableAction(StateController* controller) {
  controller->focusSight = false;
  if (EnemyAnimation* a = controller->enemyAnimation.get()) a->AbortPendingAim();
  controller->SetCrouch(false);
  controller->SetCoverSpot(Vector3::positiveInfinity);
}

}  // namespace sl::game
