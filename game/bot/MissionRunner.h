#pragma once
// Keeps the book of a run of missions for the headless runner and the benchmark: it notices a
// mission starting when the game scene's level controller appears, and its end when the
// mission-complete or failure panel shows, or when the mission has run for the time limit in
// game seconds (then it is unfinished, and the runner reloads the scene so the run moves on).
// Each mission gives a record (mission, result, kills, head shots, seconds, gold, cash, and the
// rifle and badge it was played with, the protected characters hit). After
// the last mission of the run is over and the next scene has loaded, it asks the loop to stop.
// With a mission cycle, each new mission is chosen through a callback (the debug override).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace sl::game {

struct MissionRecord {
  int mission = 0;
  std::string result;  // "completed", "failed" or "unfinished"
  int kills = 0;       // enemies killed, by any shot
  int headShots = 0;   // of them, by a shot to the head
  double seconds = 0.0;  // game time from the scene load to the end
  int gold = 0;
  int cash = 0;
  int rifle = 0;       // the equipped rifle's id
  int badge = -1;      // the equipped badge's id; -1: none
  int protectedHit = 0;  // civilians and police officers hit by a shot or a blast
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
  bool inMission() const { return open_; }
  // Every mission of the run is over.
  bool done() const { return settings_.missions > 0 && static_cast<int>(records_.size()) >= settings_.missions; }

 private:
  void Close(const std::string& result);

  Settings settings_;
  std::vector<MissionRecord> records_;
  MissionRecord current_;
  bool open_ = false;       // a mission is being played
  bool closed_ = false;     // this scene's mission has its record
  double sceneSeconds_ = 0.0;
  double graceSeconds_ = 0.0;  // time since the last mission of the run closed
};

}  // namespace sl::game
