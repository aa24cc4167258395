#pragma once
// The menu's entry points: loading a scene by build index from a button.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sl {
class Button;
}

namespace sl::game {

class SceneTransitioner;

class MainMenu_Korvid : public Component {
  SL_OBJECT(MainMenu_Korvid, Component)

 public:
  ObjectRef<Button> StartButton;
  ObjectRef<GameObject> ShopPanel;                // no flow reads it
  ObjectRef<SceneTransitioner> sceneTransitioner; // looked up on this object before the first frame

  void Start() override;

  // Logs the id and loads that build index at once.
  void LoadInGame(int sceneID);
  // Bound to StartButton; only logs.
  void loadLevel0();
};

}  // namespace sl::game
