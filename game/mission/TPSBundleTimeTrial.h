#pragma once
// The time trial: times how long the player needs to clear every enemy of the scene (objects
// tagged "Enemy" and the practice targets), and keeps the best time ("bestTime") and the best
// time without any damage taken ("perfectTime") in the saved store, each written only when
// beaten. Its start step runs each time it is switched on (the countdown switches it on), so a
// run can be had again; it raises the practice targets for the run, and a target counts as
// cleared once it has gone down. Times read with two decimals ("12.33"); "-" is no record.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Text;
}

namespace sl::game {

class TPSBundleTimeTrial : public Component {
  SL_OBJECT(TPSBundleTimeTrial, Component)

 public:
  static constexpr const char* kBestKey = "bestTime";
  static constexpr const char* kPerfectKey = "perfectTime";
  static constexpr const char* kNoRecord = "-";
  static constexpr const char* kEnemiesLeft = "Enemies left: ";

  ObjectRef<Text> enemiesInfo, currentInfo, bestInfo, perfectInfo;
  std::vector<ObjectRef<GameObject>> allEnemies;  // found at the start step
  int enemies = 0;                                // enemies left
  bool isValidPerfectTime = false;                // no damage taken yet in this run
  float bestTime = 0.0f;                          // [Units: s]; 0: no record
  float perfectTime = 0.0f;                       // [Units: s]; 0: no record
  float totalTime = 0.0f;                         // the last run [Units: s]
  float startTime = 0.0f;                         // game time the run began [Units: s]
  std::string bestTimeLabel, perfectTimeLabel, currentTimeLabel;
  bool isTimerRunning = false;
  ObjectRef<GameObject> player;

  // A time as the labels show it: two decimals, a point, no grouping ("1234.56").
  static std::string Label(float seconds);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

  // Starts timing (a practice switch's run: it ends with EndTimer).
  void StartTimer();
  // Switched on, its start step still to come (next frame step).
  bool startPending() const { return pendingStart_; }
  // Stops the run and records its time where it beats the records; nothing while not timing.
  void EndTimer();

 private:
  void StartStep();
  void LoadRecords();
  void StopWithoutRecord();
  // The enemies standing now; practice targets that went down stay cleared.
  int CountEnemies();
  bool pendingStart_ = false;
  bool nothingToClear_ = false;  // the run began with no enemy at all
  std::vector<bool> cleared_;  // per entry of allEnemies
};

}  // namespace sl::game
