#pragma once
// What the game scene shows of its mission, read as the bot and the headless runner need it:
// the controller, the panels on screen, the mission number, the kill counters, the reward and
// the player's health. A snapshot of the frame it is read in.
namespace sl::game {

class LevelController_Korvid;
class MissionComplete;

struct MissionState {
  LevelController_Korvid* level = nullptr;  // the game scene's controller; nullptr in other scenes
  bool startPanel = false;                  // the start panel (briefing and item shop) is up
  bool completePanel = false;               // the mission-complete panel is up
  bool failedPanel = false;                 // the failure panel is up
  int mission = 0;                          // the controller's mission number
  bool scores = false;                      // the scene's score holder is there
  int killCount = 0;                        // its kills by body shots
  int headshootCount = 0;                   // its head shots, kills by them included
  const MissionComplete* reward = nullptr;  // the complete panel's reward, while the panel is up
  float playerHealth = 100.0f;              // the player's health; 100 without a player

  // The state now.
  static MissionState Read();
};

}  // namespace sl::game
