/*
 * Arrival needs an agent with no path pending; a remaining distance exactly equal to the stopping
 * distance already counts.
 */
#include "game/ai/ReachedPointDecision.h"

#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/StateController.h"

namespace sl::game {

void ReachedPointDecision::Reflect(TypeBuilder<ReachedPointDecision>&) {}

bool ReachedPointDecision::Decide(StateController* controller) {
  NavMeshAgent* nav = controller->nav.get();
  return nav && nav->remainingDistance() <= nav->stoppingDistance && !nav->pathPending();
}

}  // namespace sl::game
