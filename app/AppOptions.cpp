/*
 * Binds the command line to the fields of AppOptions and turns away malformed or out-of-range
 * numbers while the parse is still running. Numeric options pass through Checked, which wraps an
 * OptionValues reader so that a refusal becomes a CLI11 validation error; flags and text are bound
 * straight to their field. Declare must run before the parse, and the AppOptions object must stay
 * in place until the parse is over, because the callbacks write through references and this.
 * Validate comes after the parse, since it starts from the final value of headless.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>

#include "app/OptionValues.h"

namespace sl {

namespace {

// The option's value read by a strict reader; a bad value stops the parse with the option's
// name and the reason.
template <class Read>
std::function<void(const std::string&)> Checked(const std::string& name, Read read) {
  // Name and reader are captured by copy because the callback runs long after Checked has
  // returned.
  return [name, read](const std::string& text) {
    std::string why;
    if (!read(text, why)) throw CLI::ValidationError(name, why);
  };
}

// Reads into a long long and narrows to T only after the range check, so lo and hi must both fit
// T. A refused value leaves target as it was.
template <class T>
void AddInteger(CLI::App& cli, const std::string& name, T& target, long long lo, long long hi, const std::string& help) {
  cli.add_option_function<std::string>(name, Checked(name, [&target, lo, hi](const std::string& t, std::string& why) {
                                         long long v = 0;
                                         if (!OptionValues::Integer(t, lo, hi, v, why)) return false;
                                         target = static_cast<T>(v);
                                         return true;
                                       }),
                                       help);
}

// T is float for --at and --bot-skill and double for the others; the range is checked on the
// double, before any rounding to float.
template <class T>
void AddNumber(CLI::App& cli, const std::string& name, T& target, double lo, double hi, bool loOpen,
               const std::string& help) {
  cli.add_option_function<std::string>(
      name,
      Checked(name, [&target, lo, hi, loOpen](const std::string& t, std::string& why) {
        double v = 0.0;
        if (!OptionValues::Number(t, lo, hi, loOpen, v, why)) return false;
        target = static_cast<T>(v);
        return true;
      }),
      help);
}

// Game seconds a run may ask for: about three years.
constexpr double kMaxRunSeconds = 1e8;
// 2^53 = 9007199254740992, up to which a double still holds each whole number exactly. The shift
// starts from 1LL because a 32-bit int would overflow.
constexpr long long kMaxRunFrames = 1LL << 53;

}  // namespace

// An option that is not given leaves its field at the initialiser in the header, and the ranges
// here do not apply to those defaults. So maxFrames and maxSeconds can start at -1, a value nobody
// can type.
void AppOptions::Declare(CLI::App& cli) {
  cli.add_flag("--headless", headless, "Run without a window (also when there is no display)");
  cli.add_option("--data-dir", dataDir, "Folder of the saved store and analytics");
  // The directory check runs on a typed value only; the built-in default is not checked here.
  cli.add_option("--content", contentDir, "Content folder")->check(CLI::ExistingDirectory);
  // Read through a local uint64_t, because on some platforms that is unsigned long and its
  // reference could not bind to the unsigned long long field.
  cli.add_option_function<std::string>("--seed", Checked("--seed", [this](const std::string& t, std::string& why) {
                                         uint64_t v = 0;
                                         if (!OptionValues::Unsigned64(t, v, why)) return false;
                                         seed = v;
                                         return true;
                                       }),
                                       "Seed of the random generator (0 to 18446744073709551615)");
  cli.add_option_function<std::string>(
      "--frame-time", Checked("--frame-time", [this](const std::string& t, std::string& why) {
        double v = 0.0;
        if (!OptionValues::Number(t, 0.0001, 1.0, false, v, why)) return false;
        frameTime = static_cast<float>(v);
        // Set only once the value is accepted, so typing a time equal to the default still counts
        // as asking for a fixed one.
        fixedFrameTime = true;
        return true;
      }),
      "Fixed frame time of headless runs, seconds; given for a windowed run, it runs on it too "
      "(a timeline that repeats, for screenshots)");
  AddInteger(cli, "--max-frames", maxFrames, 0, kMaxRunFrames, "Stop after this many frames");
  AddNumber(cli, "--max-seconds", maxSeconds, 0.0, kMaxRunSeconds, false, "Stop after this many seconds of game time");
  cli.add_option("--log", logFile, "Also write log lines to this file");
  cli.add_flag("--summary", summary, "Print a JSON summary on exit");
  cli.add_option("--scene", scene, "Scene to start in");
  cli.add_option("--input-script", inputScript, "Play this JSON timeline of scripted input (presses, axes, touches)")
      ->check(CLI::ExistingFile);
  cli.add_option("--remote-config", remoteConfig, "Address of the remote configuration (file://, http://, https://)");
  cli.add_option("--ads", adsFile, "Ad network settings (JSON)");
  cli.add_option("--analytics", analyticsFile, "File the analytics events are appended to");
  cli.add_option("--language", language, "System language, by name or locale (Turkish, tr_TR)");
  // The folder may be left out, in which case checkContentDir stays empty. Main therefore asks the
  // parser whether the option was present instead of testing the string.
  cli.add_option("--check-content", checkContentDir,
                 "Load every scene, template and asset of DIR (default: the content folder), print each error "
                 "and exit non-zero when there is any")
      ->expected(0, 1);
  cli.add_option("--screenshot", screenshot, "Write a PNG of the window to this file (see --at)");
  AddNumber(cli, "--at", at, 0.0, kMaxRunSeconds, false, "Game time of the screenshot, seconds");
  cli.add_flag("--bot", bot, "The autoplay player plays (menus, missions, panels)");
  AddNumber(cli, "--bot-skill", botSkill, 0.0, 1.0, false,
            "Skill of the autoplay player, 0 to 1 (reaction time and aim error)");
  cli.add_flag("--bot-trace", botTrace, "The autoplay player logs its phases and every shot");
  AddInteger(cli, "--bot-trials", botTrials, 0, std::numeric_limits<int>::max(),
             "The autoplay player runs this many time trials where the scene has one (the range), then stops");
  AddInteger(cli, "--missions", missions, 0, std::numeric_limits<int>::max(),
             "Play this many missions in a row from the saved progress, then stop");
  // The lower bound is open: 0 is refused, 0.5 is accepted.
  AddNumber(cli, "--mission-timeout", missionTimeout, 0.0, kMaxRunSeconds, true,
            "Game seconds after which a mission is reported unfinished and the run moves on");
  // The list is stored whole or not at all: 1,2,9 is refused because of the 9, and missionCycle
  // keeps its old content.
  cli.add_option_function<std::string>(
      "--mission-cycle", Checked("--mission-cycle", [this](const std::string& t, std::string& why) {
        return OptionValues::IntegerList(t, 1, 8, missionCycle, why);
      }),
      "Missions replayed in turn, such as 1,2,5");
  // Zero cannot be typed, which keeps the default 0 free to mean the saved mission.
  AddInteger(cli, "--mission", mission, 1, 8, "Play this mission (1 to 8) whatever the saved progress says");
  // Only collected here; main parses each name=value and reports a bad one.
  cli.add_option("--setting", settings,
                 "Save a player setting before the first frame, as name=value (difficulty=hard, left-handed=on); "
                 "may be given more than once");
  AddInteger(cli, "--width", width, 64, 8192, "Window width, pixels");
  AddInteger(cli, "--height", height, 64, 8192, "Window height, pixels");
}

// Switches to headless when neither display variable holds text. A variable that is set but empty
// counts as missing, and --headless skips the test altogether.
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
