#pragma once
// The characters' calls into the mission's director (InGame), the game-wide counters
// (GameManager_Korvid), the level controller (player, timer, failure panel), the player's
// health and the saved tunables. Those live in other rooms, so they are reached through their
// reflected names; every call does nothing (or answers false / absent) while the object it
// needs is not in the scene.
#include <string>

namespace sl {
class Camera;
class Component;
class GameObject;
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
  // Adds one to a counter of GameManager_Korvid ("KillCount", "HeadshootCount").
  static void AddToCounter(const std::string& counter);
  // The player's main camera (LevelController_Korvid.Player's PlayerCheck.cameraMain), else the
  // scene's main camera.
  static Camera* PlayerCamera();
  // The remote tunable spread of soldiers' shots (saved "GunShotErrorRate_firebase").
  static float GunShotErrorRate();

  // The level controller of the loaded scene, or nullptr.
  static Component* LevelController();
  // The spawned player (LevelController_Korvid.Player), or nullptr.
  static Transform* Player();
  // True while the mission's time limit is in use and running; *remaining gets the seconds left.
  static bool RunningTimer(float* remaining);
  // Opens the mission-failed panel with that title and explanation.
  static void FailMission(const std::string& title, const std::string& reason);
  // The mission is won: every counted enemy is down.
  static bool MissionWon();
  // The director's fear sequence, alien alert and (a second later) enemy alarm.
  static void QorxmaqStart();
  static void UfoAlert();
  static void EnemyAlarm();
  // The director's overview camera; shows its end-of-mission overlay; hides its "DeadFalse" HUD.
  static Camera* LevelCamera();
  static void ShowOverlay();
  static void HideDeadFalse();
  // The alien fleeing to the UFO (InGame.UFOyaQacanXarakter), or nullptr; and setting it.
  static GameObject* UfoRunner();
  static void SetUfoRunner(GameObject* alien);
  // The UFO's approach point (InGame.UFOTransform) and the end of its boarding line.
  static Transform* UfoApproach();
  static Transform* UfoLineEnd();
  // Kills the player (its health drops to -1); its failure panel then reads title and reason.
  static void KillPlayer(const std::string& title, const std::string& reason);
};

}  // namespace sl::game
