// The scopeline executable: the game in a window, or headless for tests, bots and benchmarks.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppOptions.h"
#include "app/Summary.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/services/ServicesBootstrap.h"

int main(int argc, char** argv) {
  sl::AppOptions opt;
  CLI::App cli{"Scopeline: a sniper game"};
  opt.Declare(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  std::string error;
  if (!opt.Validate(error)) {
    std::fprintf(stderr, "scopeline: %s\n", error.c_str());
    return 2;
  }
  if (!opt.logFile.empty() && !sl::Debug::SetLogFile(opt.logFile)) {
    std::fprintf(stderr, "scopeline: cannot open log file %s\n", opt.logFile.c_str());
    return 2;
  }

  sl::Paths::SetDataDir(sl::Paths::ResolveDataDir(opt.dataDir));
  sl::Paths::SetContentDir(opt.contentDir);

  sl::AppConfig config;
  config.headless = opt.headless;
  config.frameTime = opt.frameTime;
  config.seed = opt.seed;
  config.maxFrames = opt.maxFrames;
  config.maxSeconds = opt.maxSeconds;

  sl::Summary summary;
  {
    sl::Application app(config);
    sl::ServicesOptions services{opt.remoteConfig, opt.adsFile, opt.analyticsFile, opt.language};
    if (!sl::ServicesBootstrap::Install(app, services, &error)) {
      std::fprintf(stderr, "scopeline: %s\n", error.c_str());
      return 2;
    }
    sl::SceneManager::RegisterScene("Empty", [](sl::Scene&) { return true; });
    sl::SceneManager::LoadScene(opt.scene.empty() ? "Empty" : opt.scene);
    app.Run();
    app.Shutdown();
    summary.frames = app.frameStats().frames;
    summary.meanFrameMs = app.frameStats().meanMs();
    summary.worstFrameMs = app.frameStats().worstMs;
  }
  if (opt.summary) std::printf("%s\n", summary.ToJson().c_str());
  return 0;
}
