/*
 * Gathers the colliders around a soldier and leaves the verdict on them to the caller's handler.
 */
#include "game/ai/Decision.h"

#include "game/ai/TargetScan.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void Decision::Reflect(TypeBuilder<Decision>&) {}

bool Decision::CheckTargetsInRadius(StateController* controller, float radius, const HandeTargets& handleTargets) {
  if (controller->PlayerDead()) return false;
  // One scratch list serves every soldier; handlers only read it.
  static std::vector<Collider*> found;
  // Without stats the mask is empty, and the handler still runs, with hasTargets false.
  int mask = controller->generalStats ? controller->generalStats->targetMask.value : 0;
  TargetScan::Overlap(controller->transform()->position(), radius, mask, found);
  // The next call reuses this list, so a handler must not keep the reference.
  return handleTargets(controller, !found.empty(), found);
}

}  // namespace sl::game
