/*
 * Chooses between the soldier's present cover and the best spot the lookup offers, then sends him
 * there at evade speed. The choice is made once on entry, and an infinite vector stands for "no
 * spot" throughout.
 */
#include "game/ai/FindCoverAction.h"

#include "game/ai/CoverLookup.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void FindCoverAction::Reflect(TypeBuilder<FindCoverAction>&) {}

void FindCoverAction::Act(StateController*) {}

void FindCoverAction::OnEnableAction(StateController* controller) {
  controller->focusSight = false;
  if (EnemyAnimation* a = controller->enemyAnimation.get()) a->AbortPendingAim();
  controller->SetCrouch(false);
  std::pair<int, Vector3> best{-1, Vector3::positiveInfinity};
  if (CoverLookup* lookup = controller->coverLookup.get()) best = lookup->GetBestCoverSpot(controller);
  const auto& [id, spot] = best;
  // Without an offer he stops where he is, and his speed, cover and shot count stay as they were.
  if (spot.IsInfinite()) {
    controller->SetDestination(controller->transform()->position());
    return;
  }
  const Vector3 target = controller->personalTarget;
  const Vector3 current = controller->CoverSpot();
  // Squared distances suffice for comparing: cover 10 from the target gives 100, so a spot at 8
  // (64) wins. Having no cover counts as infinitely far, so a finite offer passes this test.
  float currentDist = current.IsInfinite() ? Mathf::Infinity : (current - target).sqrMagnitude();
  if ((spot - target).sqrMagnitude() < currentDist && !controller->IsNearOtherSpot(spot, controller->nearRadius)) {
    controller->coverHash = id;
    controller->SetCoverSpot(spot);
  }
  // A spot refused with no cover of its own to keep leaves the soldier where it stands.
  const Vector3 cover = controller->CoverSpot();
  controller->SetDestination(cover.IsInfinite() ? controller->transform()->position() : cover);
  if (controller->generalStats) controller->SetSpeed(controller->generalStats->evadeSpeed);
  // Marks the burst as fully fired.
  controller->variables.currentShots = controller->variables.shotsInRound;
}

}  // namespace sl::game
