/*
 * Runs a soldier's stay in cover: entering the state resets the cover timer and draws a stay
 * length, and Act advances the timer that TakeCoverDecision compares with it.
 */
#include "game/ai/TakeCoverAction.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/StateController.h"

namespace sl::game {

void TakeCoverAction::Reflect(TypeBuilder<TakeCoverAction>& t) {
  t.Field("coverMin", &TakeCoverAction::coverMin).Field("coverMax", &TakeCoverAction::coverMax);
}

void TakeCoverAction::Act(StateController* controller) {
  // The cover clock stands still during a reload, so reloading does not use up the stay.
  if (!controller->reloading) controller->variables.waitInCoverTimer += Time::deltaTime;
  controller->variables.blindEngageTimer += Time::deltaTime;
  if (controller->Crouching()) Rotating(controller);
}

void TakeCoverAction::OnEnableAction(StateController* controller) {
  controller->variables.feelAlert = false;
  controller->variables.waitInCoverTimer = 0.0f;
  if (!controller->CoverSpot().IsInfinite()) {
    controller->SetCrouch(true);
    // The integer draw leaves out coverMax: 2 and 5 give a stay of 2, 3 or 4 seconds.
    controller->variables.coverTime = static_cast<float>(Random::Range(coverMin, coverMax));
  } else {
    controller->variables.coverTime = 0.1f;
  }
  if (EnemyAnimation* a = controller->enemyAnimation.get()) a->AbortPendingAim();
}

void TakeCoverAction::Rotating(StateController* controller) {
  if (controller->personalTarget.IsInfinite()) return;
  Transform* t = controller->transform();
  // Turns about the up axis only, so the body stays upright.
  Vector3 to = controller->personalTarget - t->position();
  to.y = 0.0f;
  // A target straight above or below leaves no heading to turn to.
  if (to.sqrMagnitude() == 0.0f) return;
  Vector3 forward = t->forward();
  forward.y = 0.0f;
  // The slerp takes a share of the angle still left, so the turn slows as it closes: a 0.02 s
  // frame covers a fifth.
  if (Vector3::Angle(forward, to) > 5.0f)
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(to), Time::deltaTime * 10.0f));
}

}  // namespace sl::game
