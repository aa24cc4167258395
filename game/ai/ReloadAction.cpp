/*
 * Starts a reload once per empty magazine: it sets the animator trigger, marks the controller as
 * reloading and plays the class's sound at the muzzle.
 */
#include "game/ai/ReloadAction.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/ai/ClassStats.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/StateController.h"

namespace sl::game {

void ReloadAction::Reflect(TypeBuilder<ReloadAction>&) {}

void ReloadAction::Act(StateController* controller) {
  // Act runs every tick, so the flag keeps the trigger and sound from repeating until
  // EndReloadWeapon clears it and refills bullets.
  if (controller->reloading || controller->bullets > 0) return;
  if (Animator* a = controller->anim()) a->SetTrigger("Reload");
  controller->reloading = true;
  EnemyAnimation* anim = controller->enemyAnimation.get();
  Transform* muzzle = anim ? anim->gunMuzzle.get() : nullptr;
  if (muzzle && controller->classStats && controller->classStats->reloadSound)
    AudioSource::PlayClipAtPoint(controller->classStats->reloadSound, muzzle->position(), 2.0f);
}

void ReloadAction::OnEnableAction(StateController*) {}

}  // namespace sl::game
