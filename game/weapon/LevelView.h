#pragma once
// The game scene's director (InGame) as the rooms below the mission see it: the scene objects
// that the rifle, the kill camera's cuts and the characters share — the overview camera, the HUD
// pieces they show and hide, and the spawned enemies. It lives on the level's "GameController"
// object; scenes without a director (the range) have none. The helpers below act through it.
#include <vector>

#include "engine/core/ObjectRef.h"

namespace sl {
class Camera;
class GameObject;
class Image;
class Slider;
class Transform;
}  // namespace sl

namespace sl::game {

class LevelView {
 public:
  virtual ~LevelView() = default;

  // The scene's overview camera, used while the player is away (end, failure, a civilian's death).
  virtual Camera* levelCamera() const = 0;
  // The aiming HUD: the plain crosshair, the readiness ring and the scope overlay.
  virtual Image* crossHair() const = 0;
  virtual Image* crossHairCount() const = 0;
  virtual Image* scope() const = 0;
  // The on-screen fire and grenade controls, hidden while a cut shows the sniper character.
  virtual GameObject* fireButton() const = 0;
  virtual GameObject* grenadeButton() const = 0;
  // The scope's zoom control.
  virtual Slider* zoom() const = 0;
  // The HUD objects hidden while the view is away from the player.
  virtual const std::vector<ObjectRef<GameObject>>& deadFalse() const = 0;
  // The end-of-mission overlay.
  virtual Image* overlay() const = 0;
  // Every spawned enemy in spawn order, and how many are not yet counted off.
  virtual const std::vector<ObjectRef<Transform>>& allSpawnEnemy() const = 0;
  virtual int allSpawnEnemyCount() const = 0;

  // Shows or hides the play HUD a cut takes away: the crosshair, the fire and grenade controls,
  // the zoom control and the player's own HUD and controls (ammunition, aim, reload).
  void SetPlayHudActive(bool on) const;
  // Shows or hides every object of deadFalse().
  void SetDeadFalseActive(bool on) const;
  // Switches a camera and the audio listener on its object (nothing without a camera).
  static void SetCameraOn(Camera* camera, bool on);
};

}  // namespace sl::game
