/*
 * Reaches the mission's objects by scene and field names instead of by type, so this code needs no
 * header of the classes that own them. Look-ups start from one of two roots, the director or the
 * level controller, and the player's cameras are found by stepping from controller to player to
 * PlayerCheck. No result is stored in this class, so each call starts again from the scene.
 */
#include "game/weapon/LevelLinks.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchButton.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/weapon/NamedAccess.h"

namespace sl::game {

Component* LevelLinks::InGame() { return NamedAccess::FindInScene("InGame"); }

Component* LevelLinks::LevelController() { return NamedAccess::FindInScene("LevelController_Korvid"); }

GameObject* LevelLinks::InGameObject(const std::string& field) {
  return NamedAccess::ObjectOfAny<Image, Button, TouchButton, Camera>(InGame(), field);
}

std::vector<GameObject*> LevelLinks::InGameObjects(const std::string& field) {
  return NamedAccess::ObjectsOf(InGame(), field);
}

void LevelLinks::SetDeadFalseActive(bool active) {
  // Entries of the list can be nullptr, so each is tested before use.
  for (GameObject* go : InGameObjects("DeadFalse"))
    if (go) go->SetActive(active);
}

void LevelLinks::SetPlayHudActive(bool active) {
  // Each field is looked up separately, so a missing piece does not keep the others from
  // switching.
  for (const char* field : {"CrossHair", "shootButton", "GrenadeButton"})
    if (GameObject* go = InGameObject(field)) go->SetActive(active);
}

Camera* LevelLinks::LevelCamera() { return NamedAccess::RefOf<Camera>(InGame(), "LevelCamera"); }

void LevelLinks::SetCameraOn(Camera* camera, bool on) {
  if (!camera) return;
  camera->SetEnabled(on);
  // The listener follows its camera, so a cut moves the point of hearing together with the view.
  if (auto* listener = camera->gameObject()->GetComponent<AudioListener>()) listener->SetEnabled(on);
}

GameObject* LevelLinks::Player() { return NamedAccess::ObjectOf(LevelController(), "Player"); }

// The cameras and the model below are all found through this component, so they are absent until
// the player exists.
Component* LevelLinks::PlayerCheck() { return NamedAccess::Find(Player(), "PlayerCheck"); }

Camera* LevelLinks::PlayerCamera() { return NamedAccess::RefOf<Camera>(PlayerCheck(), "cameraMain"); }

Camera* LevelLinks::PlayerGunCamera() { return NamedAccess::RefOf<Camera>(PlayerCheck(), "GunCamera"); }

Transform* LevelLinks::PlayerCharacterModel() {
  GameObject* go = NamedAccess::ObjectOf(PlayerCheck(), "CharcterBaxan");
  // The model may be absent, and its transform can only be asked of an existing object.
  return go ? go->transform() : nullptr;
}

}  // namespace sl::game
