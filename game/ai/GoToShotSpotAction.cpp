/*
 * Sends the soldier to personalTarget at chase speed and drops a pending aim. The position is read
 * once on entry, so it must already be set by then, and later changes to it do not redirect him.
 */
#include "game/ai/GoToShotSpotAction.h"

#include "game/ai/EnemyAnimation.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void GoToShotSpotAction::Reflect(TypeBuilder<GoToShotSpotAction>&) {}

void GoToShotSpotAction::Act(StateController*) {}

void GoToShotSpotAction::OnEnableAction(StateController* controller) {
  controller->focusSight = false;
  controller->SetDestination(controller->personalTarget);
  if (controller->generalStats) controller->SetSpeed(controller->generalStats->chaseSpeed);
  if (EnemyAnimation* a = controller->enemyAnimation.get()) a->AbortPendingAim();
}

}  // namespace sl::game
