/*
 * Moves a soldier sideways towards a saved destination while he faces his target. OnEnableAction
 * saves that destination and clears aligned; Act first turns him on the spot, then on later calls
 * watches for a clear shot.
 */
#include "game/ai/FocusMoveAction.h"

#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void FocusMoveAction::Reflect(TypeBuilder<FocusMoveAction>& t) {
  t.Field("clearShotDecision", &FocusMoveAction::clearShotDecision)
      .Field("currentDest", &FocusMoveAction::currentDest)
      .Field("aligned", &FocusMoveAction::aligned);
}

void FocusMoveAction::Act(StateController* controller) {
  if (!aligned) {
    // The target is made the destination at zero speed so that he turns without leaving his place.
    controller->SetDestination(controller->personalTarget);
    controller->SetSpeed(0.0f);
    EnemyAnimation* anim = controller->enemyAnimation.get();
    // An angular speed of exactly zero means the turn is over; the real destination, overwritten
    // for the turn, is then restored.
    if (anim && anim->angularSpeed == 0.0f) {
      controller->SetStrafing(true);
      aligned = true;
      controller->SetDestination(currentDest);
      if (controller->generalStats) controller->SetSpeed(controller->generalStats->evadeSpeed);
    }
    return;
  }
  controller->haveClearShot = clearShotDecision && clearShotDecision->Decide(controller);
  // Acts on changes alone, so aiming and stopping are not ordered again while the answer stays the
  // same.
  if (controller->haveClearShot != controller->hadClearShot) {
    controller->SetAiming(controller->haveClearShot);
    if (controller->haveClearShot && currentDest != controller->CoverSpot())
      controller->SetDestination(controller->transform()->position());
  }
  controller->hadClearShot = controller->haveClearShot;
}

void FocusMoveAction::OnEnableAction(StateController* controller) {
  controller->hadClearShot = controller->haveClearShot = false;
  NavMeshAgent* nav = controller->nav.get();
  // Must be read before Act replaces the agent's destination for the turn.
  currentDest = nav ? nav->destination() : controller->transform()->position();
  controller->focusSight = true;
  aligned = false;
}

}  // namespace sl::game
