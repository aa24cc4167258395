/*
 * Entry asks for the gun to be raised and sets a provisional target; each Act that hears the
 * player then replaces it with the player's position.
 */
#include "game/ai/DebugAimAction.h"

#include "game/ai/EnemyAnimation.h"
#include "game/ai/StateController.h"

namespace sl::game {

void DebugAimAction::Reflect(TypeBuilder<DebugAimAction>&) {}

DebugAimAction::DebugAimAction() : hearDecision(std::make_shared<HearDecision>()) {}

void DebugAimAction::Act(StateController* controller) {
  // When nothing is heard the previous target and flags stay as they were.
  if (!hearDecision || !hearDecision->Decide(controller)) return;
  controller->targetInSight = true;
  controller->focusSight = true;
  controller->personalTarget = controller->PlayerPosition();
}

void DebugAimAction::OnEnableAction(StateController* controller) {
  if (EnemyAnimation* a = controller->enemyAnimation.get()) a->ActivatePendingAim();
  Transform* t = controller->transform();
  // Gives the aim a finite point before anything is heard.
  controller->personalTarget = t->position() + t->forward() * controller->perceptionRadius;
}

}  // namespace sl::game
