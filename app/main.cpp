// The scopeline executable: the game in a window, or headless for tests, bots and benchmarks.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppOptions.h"
#include "app/BotRun.h"
#include "app/StopSignals.h"
#include "app/Summary.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenshotTaker.h"
#include "engine/render/Window.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Boot.h"
#include "game/RegisterGameTypes.h"

// Exit codes: 0 for a normal end, 1 when the content check finds errors, a scene does not load or
// windowed rendering cannot be installed, and 2 for bad options or a failure in setting up the
// log, the services or the input script.
int main(int argc, char** argv) {
  sl::AppOptions opt;
  CLI::App cli{"Scopeline: a sniper game"};
  opt.Declare(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as an exception too, and exit returns 0 for it after printing the text.
    // Other codes are folded into 2, which keeps 1 for the failures further down.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  opt.checkContent = cli.count("--check-content") > 0;
  std::string error;
  if (!opt.Validate(error)) {
    std::fprintf(stderr, "scopeline: %s\n", error.c_str());
    return 2;
  }
  if (!opt.logFile.empty() && !sl::Debug::SetLogFile(opt.logFile)) {
    std::fprintf(stderr, "scopeline: cannot open log file %s\n", opt.logFile.c_str());
    return 2;
  }

  // Settings are parsed before the folders are set and the game boots, so a bad assignment ends
  // the program early. Boot receives the parsed pairs later.
  std::vector<std::pair<sl::game::Setting, float>> settings;
  for (const std::string& assignment : opt.settings) {
    sl::game::Setting setting;
    float value = 0.0f;
    if (!sl::game::PlayerSettings::Parse(assignment, setting, value, error)) {
      std::fprintf(stderr, "scopeline: --setting %s: %s\n", assignment.c_str(), error.c_str());
      return 2;
    }
    settings.emplace_back(setting, value);
  }

  sl::Paths::SetDataDir(sl::Paths::ResolveDataDir(opt.dataDir));
  sl::Paths::SetContentDir(opt.contentDir);

  if (opt.checkContent) {
    // Every type content can name; no game runs.
    sl::game::RegisterGameTypes();
    // Without a folder of its own, the check covers the content folder the run would use.
    std::string dir = opt.checkContentDir.empty() ? opt.contentDir : opt.checkContentDir;
    sl::ContentReport report = sl::Content::Check(dir);
    for (auto& e : report.errors) std::printf("%s\n", e.ToString().c_str());
    std::printf("content check of %s: %d scenes, %d templates, %d assets, %d files, %zu errors\n", dir.c_str(),
                report.scenes, report.templates, report.assets, report.files, report.errors.size());
    return report.ok() ? 0 : 1;
  }

  sl::AppConfig config;
  config.headless = opt.headless;
  config.frameTime = opt.frameTime;
  config.fixedFrameTime = opt.fixedFrameTime;
  config.seed = opt.seed;
  config.maxFrames = opt.maxFrames;
  config.maxSeconds = opt.maxSeconds;

  // Declared outside the application's block so that this reference to the window outlives the
  // app. It is opened before the app is built because a failure changes config.headless, which the
  // constructor receives.
  std::shared_ptr<sl::Window> window;
  if (!config.headless) {
    sl::WindowSettings ws;
    ws.width = opt.width;
    ws.height = opt.height;
    window = sl::Window::Open(ws, &error);
    if (!window) {
      sl::Debug::LogWarning("no window (" + error + "); running headless");
      config.headless = true;
    }
  }

  sl::Summary summary;
  std::string failedScene;  // a scene that could not be loaded ends the run
  {
    // The app lives only inside this block. Its destructor has therefore run by the time
    // PlayerPrefs::Close commits what teardown wrote.
    sl::Application app(config);
    sl::StopSignals::Install(app);
    // Keeps the name of the first scene that failed and asks the run to stop. failedScene is
    // declared outside the block, so the captured reference stays valid through the app's
    // teardown.
    sl::SceneManager::SetLoadFailedHandler([&failedScene](const std::string& scene) {
      if (failedScene.empty()) failedScene = scene;
      sl::Application::Quit();
    });
    sl::game::BootOptions boot;
    boot.contentDir = opt.contentDir;
    boot.services = {opt.remoteConfig, opt.adsFile, opt.analyticsFile, opt.language};
    // The start-up scene fetches the remote configuration itself.
    boot.services.fetchRemoteConfig = false;
    boot.firstScene = opt.scene;
    boot.mission = opt.mission;
    boot.settings = settings;
    sl::game::BootResult booted = sl::game::Boot(app, boot);
    if (!booted.servicesOk) {
      std::fprintf(stderr, "scopeline: %s\n", booted.error.c_str());
      return 2;
    }
    // Null when neither --bot nor --missions was given; Fill accepts that and then writes only the
    // level.
    sl::game::MissionRunner* missions = sl::BotRun::Install(app, opt);
    // A window that cannot be opened falls back to headless, but an open window that cannot be
    // rendered to ends the program.
    if (window && !sl::RenderSystem::InstallWindowed(app, window)) return 1;
    if (!opt.screenshot.empty()) {
      if (window) app.AddSubsystem(std::make_unique<sl::ScreenshotTaker>(opt.screenshot, opt.at));
      else sl::Debug::LogWarning("--screenshot needs a window; none is taken in a headless run");
    }
    // Declared outside the if so that the script still exists while app.Run is playing it.
    sl::InputScript script;
    if (!opt.inputScript.empty()) {
      std::ifstream in(opt.inputScript);
      std::stringstream text;
      text << in.rdbuf();
      if (!script.LoadJson(text.str(), error)) {
        std::fprintf(stderr, "scopeline: %s: %s\n", opt.inputScript.c_str(), error.c_str());
        return 2;
      }
      script.Play();
    }
    app.Run();
    app.Shutdown();
    // Runs after Shutdown but inside the block, because the runner was handed to the app and the
    // frame statistics belong to it.
    sl::BotRun::Fill(summary, missions);
    summary.frames = app.frameStats().frames;
    summary.meanFrameMs = app.frameStats().meanMs();
    summary.worstFrameMs = app.frameStats().worstMs;
    summary.wallSeconds = app.frameStats().wallSeconds;
  }
  sl::PlayerPrefs::Close();  // commit anything written during teardown and fold the log in
  // Printed before the failed scene is reported, so a run that ends with code 1 still gives its
  // summary.
  if (opt.summary) std::printf("%s\n", summary.ToJson().c_str());
  if (!failedScene.empty()) {
    std::fprintf(stderr, "scopeline: the scene \"%s\" could not be loaded (its errors are above); stopping\n",
                 failedScene.c_str());
    return 1;
  }
  return 0;
}
