#pragma once
// The soldiers' calls into the mission's director (InGame), the game-wide counters
// (GameManager_Korvid), the level controller's player and the saved tunables. Those live in
// other rooms, so they are reached through their reflected names; every call does nothing (or
// answers false / absent) while the object it needs is not in the scene.
#include <string>

namespace sl {
class Camera;
class Component;
class Transform;
}

namespace sl::game {

class AiSceneLinks {
 public:
  // The director of the loaded scene, or nullptr.
  static Component* InGame();
  // The mission runs in alarm mode.
  static bool AlarmEnemy();
  // One counted enemy fewer.
  static void FinisCount();
  // Hit feedback of a hit that does not kill.
  static void OnlyShoot();
  // Kill feedback; a head-shot flavour when headShoot.
  static void KillEnemeySound(bool headShoot);
  // Sounds the mission alarm a second later.
  static void NewEnemyAlarm();
  // Takes a soldier off the list of alarm-mission soldiers still alive.
  static void RemoveRealTimeEnemy(Transform* soldier);
  // Adds one to a counter of GameManager_Korvid ("KillCount", "HeadshootCount", "BarelCount",
  // "CarCount").
  static void AddToCounter(const std::string& counter);
  // One barrel fewer standing (LevelController_Korvid.BarelDynamic), never below none.
  static void LowerBarrelCount();
  // The player's main camera (LevelController_Korvid.Player's PlayerCheck.cameraMain), else the
  // scene's main camera.
  static Camera* PlayerCamera();
  // The remote tunable spread of soldiers' shots (saved "GunShotErrorRate_firebase").
  static float GunShotErrorRate();
};

}  // namespace sl::game
