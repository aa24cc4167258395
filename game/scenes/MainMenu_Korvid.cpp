/*
 * Connects the menu's start button and offers a scene load by build index. Start subscribes
 * loadLevel0 to the button, and that handler only logs; LoadInGame is a separate entry point,
 * reachable by name through Reflect.
 */
#include "game/scenes/MainMenu_Korvid.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/scenes/SceneTransitioner.h"

namespace sl::game {

void MainMenu_Korvid::Reflect(TypeBuilder<MainMenu_Korvid>& t) {
  t.Field("StartButton", &MainMenu_Korvid::StartButton);
  t.Field("ShopPanel", &MainMenu_Korvid::ShopPanel);
  t.Method("LoadInGame", &MainMenu_Korvid::LoadInGame);
  t.Method("loadLevel0", &MainMenu_Korvid::loadLevel0);
}

void MainMenu_Korvid::Start() {
  sceneTransitioner = GetComponent<SceneTransitioner>();
  if (Button* start = StartButton.get()) {
    // The listener keeps an object reference instead of a raw this and resolves it on each click,
    // so a click after the menu is gone does nothing.
    ObjectRef<MainMenu_Korvid> self = this;
    start->onClick.AddListener([self] {
      if (MainMenu_Korvid* me = self.get()) me->loadLevel0();
    });
  }
}

void MainMenu_Korvid::LoadInGame(int sceneID) {
  Debug::Log("sceneName to load: " + std::to_string(sceneID));
  SceneManager::LoadScene(sceneID);
}

void MainMenu_Korvid::loadLevel0() { Debug::Log("You have clicked the button!"); }

}  // namespace sl::game
