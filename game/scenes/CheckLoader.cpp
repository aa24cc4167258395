/*
 * Loads scene 0 when Awake finds LoadingScreen::Instance unset, and otherwise leaves the open
 * scene alone.
 */
#include "game/scenes/CheckLoader.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/LoadingScreen.h"

namespace sl::game {

void CheckLoader::Reflect(TypeBuilder<CheckLoader>&) {}

void CheckLoader::Awake() {
  if (!LoadingScreen::Instance) SceneManager::LoadScene(0);
}

}  // namespace sl::game
