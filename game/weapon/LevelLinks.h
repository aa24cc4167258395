#pragma once
// The mission's scene objects that the cameras and the intro character hand the view between:
// the director's (InGame) HUD pieces, level camera and spawned enemies, and the level
// controller's player with its cameras. They live in the mission room, so they are reached by
// their reflected names; each look-up answers absent (or empty, or 0) while the scene lacks it.
#include <string>
#include <vector>

namespace sl {
class Camera;
class Component;
class GameObject;
class Transform;
}  // namespace sl

namespace sl::game {

class LevelLinks {
 public:
  // The director and the level controller of the loaded scene.
  static Component* InGame();
  static Component* LevelController();
  // The director's object field of that name (an object, image, button or camera field).
  static GameObject* InGameObject(const std::string& field);
  // The director's object list of that name, in order (gone entries read nullptr).
  static std::vector<GameObject*> InGameObjects(const std::string& field);
  // Activates or deactivates every object of the director's "DeadFalse" list.
  static void SetDeadFalseActive(bool active);
  // Shows or hides the play HUD pieces the cuts take away: "CrossHair", "shootButton" and
  // "GrenadeButton".
  static void SetPlayHudActive(bool active);
  // The director's overview camera ("LevelCamera").
  static Camera* LevelCamera();
  // Switches a camera and the audio listener on its object.
  static void SetCameraOn(Camera* camera, bool on);
  // The first-person player object (LevelController_Korvid.Player), active or not.
  static GameObject* Player();
  // The player's PlayerCheck holder and its parts: the world camera, the weapon camera and the
  // rifle and arms model.
  static Component* PlayerCheck();
  static Camera* PlayerCamera();
  static Camera* PlayerGunCamera();
  static Transform* PlayerCharacterModel();
};

}  // namespace sl::game
