#pragma once
// The player's reference holder: other components reach the player's cameras and character
// model through this component of the spawned player object. No behaviour of its own.
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Camera;
}

namespace sl::game {

class PlayerCheck : public Component {
  SL_OBJECT(PlayerCheck, Component)

 public:
  ObjectRef<Camera> cameraMain;          // the player's first-person world camera
  ObjectRef<Camera> GunCamera;           // the weapon camera
  ObjectRef<GameObject> CharcterBaxan;   // the character model object
  // The player's own HUD and on-screen controls, hidden while a cut shows the sniper character.
  std::vector<ObjectRef<GameObject>> playHud;
};

}  // namespace sl::game
