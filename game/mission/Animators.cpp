/*
 * Finds a character's animator and restarts HUD animations, doing nothing when handed null.
 */
#include "game/mission/Animators.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace sl::game {

Animator* Animators::Of(const GameObject* go) {
  if (!go) return nullptr;
  if (Animator* a = go->GetComponent<Animator>()) return a;
  return go->GetComponentInChildren<Animator>(true);
}

void Animators::PlayFromStart(Animator* anim) {
  if (!anim) return;
  const auto& controller = anim->runtimeAnimatorController();
  if (!controller || controller->layers().empty()) return;
  const AnimatorLayerDesc& layer = controller->layers()[0];
  // The default state is an index into the layer's states; one outside the list, such as -1,
  // leaves nothing to restart.
  if (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size())) return;
  // The explicit time 0 makes a state that is already playing begin again.
  anim->Play(layer.states[layer.defaultState].name, 0, 0.0f);
}

}  // namespace sl::game
