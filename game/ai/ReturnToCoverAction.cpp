/*
 * Sends the soldier to its cover spot on entry, and on later ticks keeps sight focus off while it
 * is away from that spot.
 */
#include "game/ai/ReturnToCoverAction.h"

#include "game/ai/EnemyAnimation.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void ReturnToCoverAction::Reflect(TypeBuilder<ReturnToCoverAction>&) {}

void ReturnToCoverAction::Act(StateController* controller) {
  // An infinite spot differs from the position too, so focus is also dropped without cover.
  if (controller->CoverSpot() != controller->transform()->position()) controller->focusSight = false;
}

void ReturnToCoverAction::OnEnableAction(StateController* controller) {
  const Vector3 spot = controller->CoverSpot();
  // SetDestination ignores infinite targets, so the soldier's own position is sent to replace the
  // old destination.
  if (spot.IsInfinite()) {
    controller->SetDestination(controller->transform()->position());
    return;
  }
  controller->SetDestination(spot);
  if (controller->generalStats) controller->SetSpeed(controller->generalStats->chaseSpeed);
  if (Vector3::Distance(spot, controller->transform()->position()) > 0.5f)
    if (EnemyAnimation* a = controller->enemyAnimation.get()) a->AbortPendingAim();
}

}  // namespace sl::game
