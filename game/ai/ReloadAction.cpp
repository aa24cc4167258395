#include "game/ai/ReloadAction.h"

#include "engine/animation/Animator.h"
#include "game/ai/StateController.h"

namespace sl::game {

void ReloadAction::Reflect(TypeBuilder<ReloadAction>&) {}

void ReloadAction::Act(StateController* controller) {
  if (controller->reloading || controller->bullets > 0) return;
  if (Animator* a = controller->anim()) a->SetTrigger("Reload");
  controller->reloading = true;
}

void ReloadAction::OnEnableAction(StateController*) {}

}  // namespace sl::game
