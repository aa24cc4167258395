#pragma once
// The game scene's controller: reads the mission number, places the player, spawns the
// mission's characters from the director's spawn groups one second after load, and runs the
// balances, objective counters, time limit, start panel, item shop and end panels. The rooms
// below see it as their LevelControl.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/links/InterfaceRef.h"
#include "game/mission/MissionUI.h"
#include "game/weapon/LevelControl.h"

namespace sl {
class Button;
class Text;
}  // namespace sl

namespace sl::game {

class BadgeShop;
class GameManager_Korvid;
class GunsShop;
class Idle;
class InGame;
class SimplePlayerHealth;
struct AiPlayerPack;
struct MissionRow;
struct SpawnRule;
enum class SpawnFlag;

class LevelController_Korvid : public Component, public LevelControl {
  SL_OBJECT(LevelController_Korvid, Component)

 public:
  static inline ObjectRef<LevelController_Korvid> instance;  // the controller of the loaded scene
  // A mission forced for the whole run (1 to 8; 0: none): every controller behaves as if
  // IsDebug were set with MissionDebug = this.
  static inline int runMissionOverride = 0;

  ObjectRef<GameObject> GrenadeButtonInGame;  // in-play item buttons
  ObjectRef<GameObject> HealthButtonInGame;
  ObjectRef<Text> GrenadeCountIG;             // in-play item counts
  ObjectRef<Text> HealthCountIG;
  ObjectRef<Button> GrenadeButton;            // start-panel buy buttons
  ObjectRef<Button> HealthButton;
  float GrenadePrice = 0.0f;                  // [Units: cash]
  float HealthPrice = 0.0f;                   // [Units: cash]
  ObjectRef<Text> GrenadePriceText;
  ObjectRef<Text> GrenadeText;                // "G/3"
  ObjectRef<Text> HealthPricetext;
  ObjectRef<Text> HealthText;                 // "H/1"
  ObjectRef<GameObject> PurchaseFailed;       // panels
  ObjectRef<GameObject> StartMenuPanel;
  ObjectRef<GameObject> MissionCompletePanel;
  ObjectRef<GameObject> MissionFailedPanel;
  ObjectRef<Transform> Parrent;               // kept for scene wiring
  ObjectRef<Idle> _idle;                      // kept for scene wiring
  ObjectRef<Text> DeadMainText;               // failure title
  ObjectRef<Text> DeadAciqlamaText;           // failure explanation
  int Mission = 0;                            // this scene's mission (1 to 8), copied at start
  int Level = 0;                              // kept for scene wiring
  std::vector<MissionUI> MissionUi;           // HUD objective lines, 7 (index = slot)
  std::vector<game::MissionUIStart> MissionUIStart;  // start-panel objective lines, 7
  int EnemyStatic = 0;                        // enemy total when the start panel opened / closed
  int BarelStatic = 0;                        // barrel total, likewise
  int BarelDynamic = 0;                       // barrels remaining
  int CarCount = 0;                           // kept for scene wiring
  bool MissionComplete_bool = false;          // the mission is complete
  float playStartTime = -1.0f;                // game time play began (start pressed) [Units: s], -1 before
  float playEndTime = -1.0f;                  // game time the mission was complete [Units: s], -1 before
  ObjectRef<Transform> Player;                // the spawned player
  std::vector<ObjectRef<Transform>> PlayerSpawnPoint;  // per mission, index = mission - 1
  bool CivilBool = false;                     // spawn-kind selectors
  bool ZombieBool = false;
  bool UfoBool = false;
  bool UfoBoolComander = false;
  bool UfoBoolSolider = false;
  bool EnemyBool = false;
  bool Police_Bool = false;
  bool Teror_bool = false;
  int SpawnUfo = 0;                           // spawn point index of the last civilian (missions 4, 7, 8)
  bool GirovMod = false;                      // kept for scene wiring
  bool TimerBool = false;                     // the mission has a time limit
  float timeRemaining = 0.0f;                 // [Units: s] scene value plus additions
  bool timerIsRunning = false;                // the countdown runs
  ObjectRef<Text> timeText;                   // "mm:ss"
  bool AdsRequest = true;
  bool IsDebug = false;                       // MissionDebug replaces the saved mission at creation
  int MissionDebug = 0;
  int AiCount = 0;                            // template index of the next spawn
  int ID = 0;                                 // enemy index the next police officer targets
  int NavID = 0;                              // terrorists spawned so far
  ObjectRef<Text> GoldText;                   // balances
  ObjectRef<Text> CashText;
  ObjectRef<GunsShop> _gunshop;               // the weapon shop, when the scene has one
  ObjectRef<BadgeShop> _badgeShop;            // the badge shop, when the scene has one
  ObjectRef<GameManager_Korvid> _GameManager_Korvid;
  int ufoCo = 0;                              // aliens spawned in mission 4

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Set-up and spawning.
  void PlayerSpawn();
  void FirstSpawn();
  // One character of spawn group Count (an index into InGame.AI_PlayerPack).
  void SpawnAi(int Count);
  void LoginFirebase();
  void EnemyCheckCount();

  // HUD, start panel, items and end panels.
  void UpdateUi() override;
  void checkItem();
  void StartPanel() override;
  // "Grenade" or "Health"; anything else does nothing.
  void buyItem(std::string item);
  void FalseStartPanel() override;
  void MissionUiUpdate();
  // Shows t + 1 seconds as "mm:ss", red below 5.
  void DisplayTime(float timeToDisplay);
  // Seconds of play: from the start to the end of the mission (or until now) [Units: s].
  float PlaySeconds() const;
  // "mm:ss" of whole seconds.
  static std::string ClockText(float seconds);
  // Each opens its panel and closes the briefing, should it still be open.
  void MissionComplete();
  void MissionFailed();
  void ExitGame();
  void timeScale(int time);
  void MissionRestart();
  void ResumeAdsClcik();
  // Activates the objective line of slot k and marks it enabled.
  void ShowSlot(int k);

  // The rest of what the rooms below ask of the controller (LevelControl).
  GameObject* player() const override { return Player ? Player->gameObject() : nullptr; }
  Text* grenadeCount() const override;
  GameObject* grenadeButtonInGame() const override { return GrenadeButtonInGame.get(); }
  bool timerRunning() const override { return TimerBool && timerIsRunning; }
  float timeLeft() const override { return timeRemaining; }
  // Never below none: a barrel the director did not count (placed by hand) goes off too.
  void BarrelExploded() override { BarelDynamic = std::max(0, BarelDynamic - 1); }
  void MissionFailedWith(const std::string& title, const std::string& explanation) override;
  void KillPlayer(const std::string& title, const std::string& explanation) override;

 private:
  // The player's health component (on the player or below it), or nullptr.
  SimplePlayerHealth* PlayerHealth() const;
  // The spawn-kind flag of that name, or nullptr for none.
  bool* Flag(SpawnFlag flag);
  // count calls of SpawnAi(group), each after setting *flag (when given).
  void SpawnGroup(int group, int count, bool* flag);
  // A row's set-up and spawn order.
  void SpawnMission(const MissionRow& row, InGame& director);
  // Activates the UFO over a random point of the group (when there is one).
  void LandUfo(InGame& director, const AiPlayerPack* group);
  // One character of the group by the rule: placed, wired, registered with the director.
  void Spawn(const SpawnRule& rule, const AiPlayerPack& group, InGame& director);
  // Advances ID, the enemy the next police officer goes for, over `enemies` registered enemies.
  void NextPoliceTarget(int enemies);
};

}  // namespace sl::game
