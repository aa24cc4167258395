#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

namespace sl {

void AppOptions::Declare(CLI::App& cli) {
  cli.add_flag("--headless", headless, "Run without a window (also when there is no display)");
  cli.add_option("--data-dir", dataDir, "Folder of the saved store and analytics");
  cli.add_option("--content", contentDir, "Content folder")->check(CLI::ExistingDirectory);
  cli.add_option("--seed", seed, "Seed of the random generator");
  cli.add_option("--frame-time", frameTime,
                 "Fixed frame time of headless runs, seconds; given for a windowed run, it runs on it too "
                 "(a timeline that repeats, for screenshots)")
      ->check(CLI::Range(0.0001f, 1.0f))
      ->each([this](const std::string&) { fixedFrameTime = true; });
  cli.add_option("--max-frames", maxFrames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--max-seconds", maxSeconds, "Stop after this many seconds of game time")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--log", logFile, "Also write log lines to this file");
  cli.add_flag("--summary", summary, "Print a JSON summary on exit");
  cli.add_option("--scene", scene, "Scene to start in");
  cli.add_option("--input-script", inputScript, "Play this JSON timeline of scripted input (presses, axes, touches)")
      ->check(CLI::ExistingFile);
  cli.add_option("--remote-config", remoteConfig, "Address of the remote configuration (file://, http://, https://)");
  cli.add_option("--ads", adsFile, "Ad network settings (JSON)");
  cli.add_option("--analytics", analyticsFile, "File the analytics events are appended to");
  cli.add_option("--language", language, "System language, by name or locale (Turkish, tr_TR)");
  cli.add_option("--check-content", checkContentDir,
                 "Load every scene, template and asset of DIR (default: the content folder), print each error "
                 "and exit non-zero when there is any")
      ->expected(0, 1);
  cli.add_option("--screenshot", screenshot, "Write a PNG of the window to this file (see --at)");
  cli.add_option("--at", at, "Game time of the screenshot, seconds")->check(CLI::NonNegativeNumber);
  cli.add_flag("--bot", bot, "The autoplay player plays (menus, missions, panels)");
  cli.add_option("--bot-skill", botSkill, "Skill of the autoplay player, 0 to 1 (reaction time and aim error)")
      ->check(CLI::Range(0.0f, 1.0f));
  cli.add_flag("--bot-trace", botTrace, "The autoplay player logs its phases and every shot");
  cli.add_option("--bot-trials", botTrials,
                 "The autoplay player runs this many time trials where the scene has one (the range), then stops")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--missions", missions, "Play this many missions in a row from the saved progress, then stop")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--mission-timeout", missionTimeout,
                 "Game seconds after which a mission is reported unfinished and the run moves on")
      ->check(CLI::PositiveNumber);
  cli.add_option("--mission-cycle", missionCycle, "Missions replayed in turn, such as 1,2,5")
      ->delimiter(',')
      ->check(CLI::Range(1, 8));
  cli.add_option("--mission", mission, "Play this mission (1 to 8) whatever the saved progress says")
      ->check(CLI::Range(1, 8));
  cli.add_option("--setting", settings,
                 "Save a player setting before the first frame, as name=value (difficulty=hard, left-handed=on); "
                 "may be given more than once");
  cli.add_option("--width", width, "Window width, pixels")->check(CLI::Range(64, 8192));
  cli.add_option("--height", height, "Window height, pixels")->check(CLI::Range(64, 8192));
}

bool AppOptions::Validate(std::string& error) {
  if (!headless) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) headless = true;
  }
  (void)error;
  return true;
}

}  // namespace sl
