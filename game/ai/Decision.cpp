#include "game/ai/Decision.h"

#include "engine/physics/Physics.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void Decision::Reflect(TypeBuilder<Decision>&) {}

bool Decision::CheckTargetsInRadius(StateController* controller, float radius, const HandeTargets& handleTargets) {
  if (controller->PlayerDead()) return false;
  // One scratch list serves every soldier; handlers only read it.
  static std::vector<Collider*> found;
  int mask = controller->generalStats ? controller->generalStats->targetMask.value : 0;
  Physics::OverlapSphereNonAlloc(controller->transform()->position(), radius, found, mask);
  return handleTargets(controller, !found.empty(), found);
}

}  // namespace sl::game
