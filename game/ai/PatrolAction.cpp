/*
 * Drives a patrol through the controller, which holds the waypoint index and wait timer, so the
 * action itself keeps no state. Enabling it drops the aim, crouch, target and cover left by
 * earlier behaviour; each tick then sets the speed, counts the wait and sends the destination.
 */
#include "game/ai/PatrolAction.h"

#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void PatrolAction::Reflect(TypeBuilder<PatrolAction>&) {}

void PatrolAction::Act(StateController* controller) { Patrol(controller); }

void PatrolAction::OnEnableAction(StateController* controller) {
  if (EnemyAnimation* a = controller->enemyAnimation.get()) a->AbortPendingAim();
  controller->SetCrouch(false);
  controller->personalTarget = Vector3::positiveInfinity;
  controller->SetCoverSpot(Vector3::positiveInfinity);
}

void PatrolAction::Patrol(StateController* controller) {
  const auto& points = controller->patrolWayPoints;
  if (points.empty() || !controller->generalStats) return;
  controller->focusSight = false;
  controller->SetSpeed(controller->generalStats->patrolSpeed);
  NavMeshAgent* nav = controller->nav.get();
  // While a path is pending the remaining distance does not yet describe the new destination, so
  // it must not count as arrival.
  if (nav && nav->remainingDistance() <= nav->stoppingDistance && !nav->pathPending()) {
    controller->variables.patrolTimer += Time::deltaTime;
    if (controller->variables.patrolTimer >= controller->generalStats->patrolWaitTime) {
      // Wraps to the start: with three points, index 2 gives (2 + 1) % 3 = 0.
      controller->waypointIndex = (controller->waypointIndex + 1) % static_cast<int>(points.size());
      controller->variables.patrolTimer = 0.0f;
    }
  }
  // Keeps an index beyond the list usable: 5 with three points becomes 2.
  int i = Mathf::Clamp(controller->waypointIndex, 0, static_cast<int>(points.size()) - 1);
  if (Transform* p = points[static_cast<size_t>(i)].get()) controller->SetDestination(p->position());
}

}  // namespace sl::game
