#pragma once
// The command line of the scopeline executable.
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace sl {

struct AppOptions {
  bool headless = false;
  std::string dataDir;
  std::string contentDir = SCOPELINE_CONTENT_DIR;
  unsigned long long seed = 0;
  float frameTime = 1.0f / 60.0f;
  bool fixedFrameTime = false;  // --frame-time was given
  long long maxFrames = -1;
  double maxSeconds = -1.0;
  std::string logFile;
  bool summary = false;
  std::string scene;
  std::string inputScript;  // JSON timeline of scripted input played from the first frame
  std::string remoteConfig;
  std::string adsFile;
  std::string analyticsFile;
  std::string language;
  bool checkContent = false;    // --check-content given
  std::string checkContentDir;  // its folder; empty: the content folder
  std::string screenshot;  // PNG written at `at` seconds of game time (windowed runs)
  float at = 0.0f;
  bool bot = false;        // the autoplay player plays
  float botSkill = 0.8f;   // [0, 1]: its reaction time and aim error
  bool botTrace = false;   // the bot logs what it does
  int botTrials = 0;       // time trials the bot runs on the range, then the run stops
  int missions = 0;        // missions to play in a row, then stop (0: no limit)
  double missionTimeout = 600.0;  // game seconds before a mission counts as unfinished
  std::vector<int> missionCycle;  // missions replayed in turn through the debug override
  int mission = 0;  // debug mission override for the run (1 to 8); 0: the saved mission
  std::vector<std::string> settings;  // player settings saved at start, each "name=value"
  int width = 1280;  // window size, pixels
  int height = 720;

  void Declare(CLI::App& cli);
  // Checks values the parser cannot; decides headless when there is no display.
  bool Validate(std::string& error);
};

}  // namespace sl
