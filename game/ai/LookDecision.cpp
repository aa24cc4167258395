/*
 * Decides sight in order of radius, cone and line of sight, and passes the result on through the
 * controller.
 */
#include "game/ai/LookDecision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ai/StateController.h"

namespace sl::game {

void LookDecision::Reflect(TypeBuilder<LookDecision>&) {}

bool LookDecision::Decide(StateController* controller) {
  // Reset first, so a failed check never leaves an earlier sighting standing.
  controller->targetInSight = false;
  return CheckTargetsInRadius(controller, controller->viewRadius, &LookDecision::MyHandleTargets);
}

bool LookDecision::MyHandleTargets(StateController* controller, bool hasTargets, const std::vector<Collider*>& targets) {
  if (!hasTargets) return false;
  Transform* self = controller->transform();
  Vector3 to = targets[0]->transform()->position() - self->position();
  // viewAngle is the full cone: 90 accepts less than 45 degrees to either side.
  if (!(Vector3::Angle(self->forward(), to) < controller->viewAngle / 2.0f) || controller->BlockedSight()) return false;
  controller->targetInSight = true;
  controller->personalTarget = controller->PlayerPosition();
  return true;
}

}  // namespace sl::game
