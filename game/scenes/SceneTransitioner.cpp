/*
 * Begins a background scene load on Awake, or when Transition is called by name, and hands the
 * operation to the loading screen.
 */
#include "game/scenes/SceneTransitioner.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/LoadingScreen.h"

namespace sl::game {

void SceneTransitioner::Reflect(TypeBuilder<SceneTransitioner>& t) {
  t.Field("sceneToTransitionTo", &SceneTransitioner::sceneToTransitionTo);
  t.Method("Transition", &SceneTransitioner::Transition);
}

void SceneTransitioner::Awake() { Transition(); }

void SceneTransitioner::Transition() {
  auto op = SceneManager::LoadSceneAsync(sceneToTransitionTo);
  // Show bars activation for its minimum time; without a screen the load runs uncovered and
  // unheld.
  if (LoadingScreen* screen = LoadingScreen::Instance) screen->Show(op);
}

}  // namespace sl::game
