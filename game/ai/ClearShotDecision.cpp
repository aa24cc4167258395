/*
 * Answers cheaply first: a true targetNear settles the matter and no physics cast is made.
 * Otherwise a thick sweep checks the space close to the soldier and a thin ray checks the whole
 * way to personalTarget.
 */
#include "game/ai/ClearShotDecision.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void ClearShotDecision::Reflect(TypeBuilder<ClearShotDecision>& t) { t.Field("targetNear", &ClearShotDecision::targetNear); }

bool ClearShotDecision::Decide(StateController* controller) {
  return (targetNear && targetNear->Decide(controller)) || HaveClearShot(controller);
}

bool ClearShotDecision::HaveClearShot(StateController* controller) {
  // An infinite personalTarget means no known position, so there is no line to test.
  if (!controller->generalStats || controller->personalTarget.IsInfinite()) return false;
  const GeneralStats& g = *controller->generalStats;
  NavMeshAgent* nav = controller->nav.get();
  float radius = nav ? nav->radius : 0.0f;
  Vector3 origin = controller->transform()->position() + Vector3::up * (g.aboveCoverHeight + radius);
  Vector3 dir = controller->personalTarget - origin;
  int mask = g.coverMask.value | g.obstacleMask.value;
  RaycastHit hit;
  // Something close by blocks the gun even when the thin ray would slip past it.
  if (Physics::SphereCast(origin, radius, dir, hit, controller->nearRadius, mask)) return false;
  // The ray stops at personalTarget, so walls behind it do not count.
  if (!Physics::Raycast(origin, dir, hit, dir.magnitude(), mask)) return true;
  Transform* player = controller->aimTarget.get();
  return player && hit.collider->transform()->root() == player->root();
}

}  // namespace sl::game
