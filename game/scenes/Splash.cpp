/*
 * Waits half a second, then loads the configured scene.
 */
#include "game/scenes/Splash.h"

#include "engine/core/SceneManager.h"

namespace sl::game {

void Splash::Reflect(TypeBuilder<Splash>& t) {
  t.Field("NextLevel", &Splash::NextLevel);
  t.Method("NextLevelSplash", &Splash::NextLevelSplash);
}

// The method is named by text, so renaming it means changing this string too.
void Splash::Start() { Invoke("NextLevelSplash", 0.5f); }

void Splash::NextLevelSplash() { SceneManager::LoadScene(NextLevel); }

}  // namespace sl::game
