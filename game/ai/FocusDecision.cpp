/*
 * Tests whether the soldier perceives the player and, on success, refreshes his target position.
 * OnEnableDecision must run before Decide, because it copies the radius for the chosen sense from
 * the controller.
 */
#include "game/ai/FocusDecision.h"

#include "game/ai/StateController.h"

namespace sl::game {

void FocusDecision::Reflect(TypeBuilder<FocusDecision>& t) {
  t.Enum("sense", &FocusDecision::sense, {{"NEAR", Sense::NEAR}, {"PERCEPTION", Sense::PERCEPTION}, {"VIEW", Sense::VIEW}})
      .Field("invalidateCoverSpot", &FocusDecision::invalidateCoverSpot)
      .Field("radius", &FocusDecision::radius);
}

bool FocusDecision::Decide(StateController* controller) {
  // An alerted soldier with clear sight needs no distance check, except under NEAR, which always
  // goes by radius.
  bool found = (sense != Sense::NEAR && controller->variables.feelAlert && !controller->BlockedSight()) ||
               CheckTargetsInRadius(controller, radius, &FocusDecision::MyHandleTargets);
  // On failure personalTarget keeps the last known position, and targetInSight is not cleared
  // here.
  if (!found) return false;
  // An infinite position means that he has no cover spot.
  if (invalidateCoverSpot) controller->SetCoverSpot(Vector3::positiveInfinity);
  controller->targetInSight = true;
  controller->personalTarget = controller->PlayerPosition();
  return true;
}

void FocusDecision::OnEnableDecision(StateController* controller) {
  switch (sense) {
    case Sense::NEAR: radius = controller->nearRadius; break;
    case Sense::PERCEPTION: radius = controller->perceptionRadius; break;
    case Sense::VIEW: radius = controller->viewRadius; break;
  }
}

bool FocusDecision::MyHandleTargets(StateController* controller, bool hasTargets, const std::vector<Collider*>&) {
  return hasTargets && !controller->BlockedSight();
}

}  // namespace sl::game
