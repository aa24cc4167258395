/*
 * Tells whether a soldier's aim target is dead, from the flag on the health component at the root
 * of the target's hierarchy.
 */
#include "game/ai/TargetDeadDecision.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/ai/StateController.h"
#include "game/weapon/HealthManager.h"

namespace sl::game {

void TargetDeadDecision::Reflect(TypeBuilder<TargetDeadDecision>&) {}

bool TargetDeadDecision::Decide(StateController* controller) {
  Transform* player = controller->aimTarget.get();
  HealthManager* h = player ? player->root()->gameObject()->GetComponent<HealthManager>() : nullptr;
  // An unset aimTarget ends here too, with the same message and the same answer.
  if (!h) {
    Debug::LogError("Assign a health manager to" + controller->gameObject()->name());
    return false;
  }
  return h->dead;
}

}  // namespace sl::game
