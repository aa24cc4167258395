#pragma once
// Keeps the book of a run of missions for the headless runner and the benchmark: it notices a
// mission starting when the game scene's level controller appears, and its end when the
// mission-complete or failure panel shows, or when the mission has run for the time limit in
// game seconds (then it is unfinished, and the runner reloads the scene so the run moves on).
// Each mission gives a record: the result (and the failure panel's reason), kills, head shots,
// barrels and cars, the protected characters hit, seconds, the reward, the rifle and badge it was
// played with, the balances before and after, what was bought and given while it was on, and the
// resident memory at its end. After
// the last mission of the run is over and the next scene has loaded, it asks the loop to stop.
// With a mission cycle, each new mission is chosen through a callback (the debug override).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "game/bot/StoreWatch.h"

namespace sl::game {

struct MissionRecord {
  int mission = 0;
  int level = 0;       // the player's level it was played at
  std::string result;  // "completed", "failed" or "unfinished"
  std::string reason;  // a failure's title on its panel ("Player died")
  int kills = 0;       // enemies killed, by any shot
  int headShots = 0;   // of them, by a shot to the head
  int barrels = 0;     // explosive barrels set off
  int cars = 0;        // cars set off
  double seconds = 0.0;  // game time from the scene load to the end
  int gold = 0;        // the reward
  int cash = 0;
  int rifle = 0;       // the equipped rifle's id
  std::string rifleName;  // the rifle in the player's hands
  int badge = -1;      // the equipped badge's id; -1: none
  int protectedHit = 0;  // civilians and police officers hit by a shot or a blast
  int cashBefore = 0, cashAfter = 0;  // the balances at the scene's load and when it is left
  int goldBefore = 0, goldAfter = 0;
  std::vector<std::string> purchases;  // bought while the mission's scene was up, in order
  StoreWatch::Gifts gifts;             // given then: the first-start reward, cash gifts
  double memoryMb = 0.0;  // the process's resident memory when it ended; 0: not measured
};

class MissionRunner : public Subsystem {
 public:
  struct Settings {
    int missions = 0;                 // missions to play; 0: no limit
    double timeoutSeconds = 600.0;    // game seconds before a mission counts as unfinished [> 0]
    std::vector<int> cycle;           // missions replayed in turn (empty: the saved progress)
    std::function<void(int mission)> chooseMission;  // sets the mission the scene being built plays
    std::function<double()> memoryMb;  // the process's resident memory, logged with each mission
  };

  explicit MissionRunner(Settings settings);

  // After the bot, at the end of the frame.
  int order() const override { return 950; }
  void EndFrame() override;
  void OnSceneLoaded(Scene& scene) override;

  // The mission the cycle gives for the k-th mission of the run (k from 0); 0 without a cycle.
  int CycleMission(int k) const;
  // Called just before the game scene is built: with a cycle, chooses the mission it plays.
  void BeforeMissionLoad();
  // Wraps the scene manager's loader so that BeforeMissionLoad runs before `sceneName` is built.
  void HookLoader(const std::string& sceneName);
  // Closes a mission still open (the run is stopping) as unfinished.
  void Finish();
  const std::vector<MissionRecord>& records() const { return records_; }
  // What the saved store holds now, by name (the last shop tables seen give the names).
  std::vector<std::string> RiflesOwned() const { return store_.RiflesOwned(); }
  std::vector<std::string> BadgesOwned() const { return store_.BadgesOwned(); }
  bool inMission() const { return open_; }
  // Every mission of the run is over.
  bool done() const { return settings_.missions > 0 && static_cast<int>(records_.size()) >= settings_.missions; }

 private:
  void Open();
  void Close(const std::string& result);
  // The balances, purchases and gifts of the record being written (open) or the last one (closed).
  void Follow(MissionRecord& record);

  Settings settings_;
  std::vector<MissionRecord> records_;
  MissionRecord current_;
  StoreWatch store_;
  bool open_ = false;       // a mission is being played
  bool closed_ = false;     // this scene's mission has its record
  double sceneSeconds_ = 0.0;
  double graceSeconds_ = 0.0;  // time since the last mission of the run closed
};

}  // namespace sl::game
