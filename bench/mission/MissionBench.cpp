// scopeline-bench: the frame cost of the game as it is played. It loads the game scene headless
// (timing the load with its navigation build and cover scan; the menu before it stays up until
// the sound recipes have rendered, as it does for a player for longer than that), lets the bot
// play a mission and records every frame's time, split by the profiler into physics, navigation,
// AI, animation and game logic; then it fills an arena with 10, 50, 100, 200 and 300 soldiers
// engaging a player and records the same figures and the cost per soldier, so the growth with
// the number of soldiers shows. With --render it also plays mission 1 in a window (run it under
// xvfb-run for the software renderer): the seeded bot at a fixed game time per frame is the
// camera's path, and the frame rate, draw calls and triangles per frame are recorded. It prints
// a table and writes the figures (percentiles and frame series) as JSON for the chart. The frame
// figures leave out the bot's own time (reported apart as "bot"): that is the player's.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/ArenaBox.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Profiler.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Boot.h"
#include "game/ai/StateController.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/MissionRunner.h"
#include "game/weapon/HealthManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string out = "bench/results.json";
  std::string scene = "Game";
  std::string content = SCOPELINE_CONTENT_DIR;
  double missionSeconds = 240.0;  // game seconds of the played mission at most
  double stressSeconds = 8.0;     // measured game seconds per soldier count
  std::vector<int> stress = {10, 50, 100, 200, 300};
  float skill = 0.8f;
  unsigned long long seed = 1;
  bool render = false;         // also the windowed mission
  double renderSeconds = 30.0;  // game seconds of the windowed mission at most
  int width = 1280, height = 720;
  bool cpuClock = false;  // time the main thread's processor time instead of the wall clock
};

// Frame times of one run, per part.
struct Series {
  std::vector<double> frame, physics, navigation, ai, animation, logic, bot;
  std::vector<double> drawCalls, triangles;  // windowed runs only

  void AddRenderStats() {
    sl::RenderSystem* rs = sl::RenderSystem::Get();
    if (!rs) return;
    const sl::RenderStats& st = rs->backend().lastStats();
    drawCalls.push_back(st.drawCalls);
    triangles.push_back(static_cast<double>(st.triangles));
  }

  void AddLastFrame() {
    static const int kFixed = sl::Profiler::Id("fixed update"), kUpdate = sl::Profiler::Id("update"),
                     kDelayed = sl::Profiler::Id("delayed calls"), kLate = sl::Profiler::Id("late update"),
                     kPhysics = sl::Profiler::Id("physics"), kNav = sl::Profiler::Id("navigation"),
                     kAi = sl::Profiler::Id("ai"), kAnim = sl::Profiler::Id("animation"),
                     kBot = sl::Profiler::Id("bot");
    const std::vector<double>& f = sl::Profiler::lastFrame();
    auto at = [&](int id) { return static_cast<size_t>(id) < f.size() ? f[static_cast<size_t>(id)] : 0.0; };
    // The game's frame: the bot's own looking and deciding is the player's time, not the game's.
    frame.push_back(std::max(0.0, sl::Profiler::lastFrameMs() - at(kBot)));
    bot.push_back(at(kBot));
    physics.push_back(at(kPhysics));
    navigation.push_back(at(kNav));
    ai.push_back(at(kAi));
    animation.push_back(at(kAnim));
    logic.push_back(std::max(0.0, at(kFixed) + at(kUpdate) + at(kDelayed) + at(kLate) - at(kAi)));
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  double idx = p / 100.0 * static_cast<double>(v.size() - 1);
  size_t lo = static_cast<size_t>(idx);
  size_t hi = std::min(lo + 1, v.size() - 1);
  double t = idx - static_cast<double>(lo);
  return v[lo] * (1.0 - t) + v[hi] * t;
}

// Percentiles of a series; the keys end in the unit ("_ms" for times, nothing for counts).
nlohmann::json Stats(const std::vector<double>& v, const std::string& unit = "_ms") {
  return {{"median" + unit, Percentile(v, 50)},
          {"p95" + unit, Percentile(v, 95)},
          {"p99" + unit, Percentile(v, 99)},
          {"worst" + unit, v.empty() ? 0.0 : *std::max_element(v.begin(), v.end())}};
}

nlohmann::json StatsOf(const Series& s) {
  nlohmann::json j = {{"frame", Stats(s.frame)},   {"physics", Stats(s.physics)},     {"navigation", Stats(s.navigation)},
                      {"ai", Stats(s.ai)},         {"animation", Stats(s.animation)}, {"logic", Stats(s.logic)},
                      {"bot", Stats(s.bot)},       {"frames", s.frame.size()}};
  if (!s.drawCalls.empty()) {
    j["draw_calls"] = Stats(s.drawCalls, "");
    j["triangles"] = Stats(s.triangles, "");
  }
  return j;
}

double PeakMemoryMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A fresh data folder and the game's content, services and types for one application.
struct Run {
  fs::path data;
  std::unique_ptr<sl::Application> app;

  Run(const std::string& name, unsigned long long seed, bool windowed = false) {
    data = fs::temp_directory_path() / ("scopeline-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    sl::Paths::SetDataDir(data.string());
    sl::AppConfig config;
    config.seed = seed;
    config.headless = !windowed;
    config.fixedFrameTime = windowed;
    app = std::make_unique<sl::Application>(config);
    sl::game::BootOptions boot;
    boot.contentDir = sl::Paths::ContentDir();
    boot.services.fetchRemoteConfig = false;
    boot.loadFirstScene = false;  // each phase sets up its own world
    sl::game::Boot(*app, boot);
  }
  ~Run() {
    app->world().Clear();
    app.reset();
    sl::PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(data, ec);
  }
};

// The game scene after a fresh install's first run, with the bot and the mission book in.
struct Played {
  sl::game::MissionRunner* book = nullptr;
  double loadMs = 0.0;
};

Played StartMission(Run& run, const Options& o, double seconds) {
  sl::Profiler::SetEnabled(false);
  // The first-run set-up of a fresh install, up to the menu.
  sl::SceneManager::LoadScene(0);
  for (int i = 0; i < 600 && sl::SceneManager::GetActiveScene().name() != "Menu"; ++i) run.app->Frame();
  // A player looks at the menu for longer than the sounds take to render on their workers.
  for (int i = 0; i < 600 && !sl::AudioClip::PrerenderDone(); ++i) {
    run.app->Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Played p;
  auto t0 = Clock::now();
  sl::SceneManager::LoadScene(o.scene);
  run.app->Frame();  // the load happens at the end of this frame
  run.app->Frame();  // Start of every scene object
  p.loadMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

  run.app->AddSubsystem(std::make_unique<sl::game::AutoPlayer>(o.skill, o.seed));
  sl::game::MissionRunner::Settings s;
  s.missions = 1;
  s.timeoutSeconds = seconds;
  auto runner = std::make_unique<sl::game::MissionRunner>(s);
  p.book = runner.get();
  run.app->AddSubsystem(std::move(runner));
  return p;
}

// Plays until the mission ends or `seconds` of game time pass, recording each frame.
void PlayMission(Run& run, const Played& p, double seconds, Series& series, bool renderStats) {
  sl::Profiler::SetEnabled(true);
  const long long maxFrames = static_cast<long long>(seconds * 60.0) + 600;
  for (long long i = 0; i < maxFrames && !p.book->done() && !run.app->quitRequested(); ++i) {
    run.app->Frame();
    series.AddLastFrame();
    if (renderStats) series.AddRenderStats();
  }
  sl::Profiler::SetEnabled(false);
}

void AddMissionRow(nlohmann::json& j, const Played& p) {
  p.book->Finish();
  if (!p.book->records().empty()) {
    const auto& r = p.book->records().front();
    j["mission"] = {{"mission", r.mission}, {"result", r.result}, {"kills", r.kills}, {"seconds", r.seconds}};
  }
}

// Loads the game scene and lets the bot play one mission.
nlohmann::json MissionPhase(const Options& o, Series& series) {
  Run run("mission", o.seed);
  Played p = StartMission(run, o, o.missionSeconds);
  PlayMission(run, p, o.missionSeconds, series, false);
  // Free bodies (ragdolls) still awake at the end: each keeps the physics step busy.
  int awake = 0, free = 0;
  for (sl::Rigidbody* rb : sl::FindObjectsOfType<sl::Rigidbody>()) {
    if (rb->isKinematic()) continue;
    ++free;
    awake += rb->IsSleeping() ? 0 : 1;
  }
  nlohmann::json j = StatsOf(series);
  j["scene"] = o.scene;
  j["load_ms"] = p.loadMs;
  AddMissionRow(j, p);
  j["free_bodies"] = free;
  j["free_bodies_awake"] = awake;
  j["frame_series_ms"] = series.frame;
  j["peak_memory_mb"] = PeakMemoryMb();
  return j;
}

// The same mission in a window: frame rate, draw calls and triangles.
nlohmann::json RenderPhase(const Options& o) {
  sl::WindowSettings ws;
  ws.width = o.width;
  ws.height = o.height;
  std::string error;
  std::shared_ptr<sl::Window> window = sl::Window::Open(ws, &error);
  if (!window) return {{"error", "no window (" + error + "); run under xvfb-run"}};
  Run run("render", o.seed, true);
  if (!sl::RenderSystem::InstallWindowed(*run.app, window)) return {{"error", "no OpenGL 3.3 context"}};
  Played p = StartMission(run, o, o.renderSeconds);
  Series series;
  PlayMission(run, p, o.renderSeconds, series, true);
  nlohmann::json j = StatsOf(series);
  const double median = Percentile(series.frame, 50);
  j["fps_median"] = median > 0.0 ? 1000.0 / median : 0.0;
  j["fps_p99_frame"] = 1000.0 / std::max(1e-6, Percentile(series.frame, 99));
  j["width"] = o.width;
  j["height"] = o.height;
  j["renderer"] = window->glRenderer();
  AddMissionRow(j, p);
  j["frame_series_ms"] = series.frame;
  return j;
}

// An arena with cover, a player on a tower and n soldiers from the content's template.
nlohmann::json StressPhase(const Options& o, int n) {
  Run run("stress-" + std::to_string(n), o.seed);
  sl::Random::InitState(o.seed);
  sl::GameObject* gc = sl::GameObject::Create("GameController");
  gc->SetTag("GameController");
  sl::bench::ArenaBox({0, -0.5f, 0}, {160, 1, 160}, 0, true);
  for (int i = 0; i < 40; ++i)
    sl::bench::ArenaBox({-60.0f + 3.0f * static_cast<float>(i), 0.6f, -20.0f + 10.0f * static_cast<float>(i % 5)}, {2.5f, 1.2f, 1},
        10, false);
  sl::GameObject* player = sl::GameObject::Create("Player");
  player->SetLayer(11);
  player->SetTag("Player");
  player->transform()->SetPosition({0, 10, 70});
  player->AddComponent<sl::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
  player->AddComponent<sl::game::HealthManager>();
  sl::GameObject::Create("Navigation")->AddComponent<sl::NavMeshSurface>()->BuildNavMesh();
  auto tmpl = sl::Content::LoadTemplate("prefabs/Soldier.json");
  if (!tmpl) return {{"error", "the soldier template did not load"}};
  for (int i = 0; i < n; ++i) {
    sl::Vector3 at{-70.0f + 140.0f * static_cast<float>(i % 20) / 19.0f, 0, -50.0f + 5.0f * static_cast<float>(i / 20)};
    sl::GameObject* go = tmpl->Instantiate(at, sl::Quaternion::Euler(0, static_cast<float>(i * 37 % 360), 0));
    go->GetComponent<sl::game::StateController>()->aimTarget = player->transform();
  }
  run.app->RunFor(2.0f);  // into cover and combat
  Series s;
  sl::Profiler::SetEnabled(true);
  const int frames = static_cast<int>(o.stressSeconds * 60.0);
  for (int i = 0; i < frames; ++i) {
    run.app->Frame();
    s.AddLastFrame();
  }
  sl::Profiler::SetEnabled(false);
  nlohmann::json j = StatsOf(s);
  j["soldiers"] = n;
  j["per_soldier_us"] = 1000.0 * Percentile(s.frame, 50) / std::max(1, n);
  j["peak_memory_mb"] = PeakMemoryMb();
  return j;
}

void PrintRow(const char* name, const nlohmann::json& j) {
  auto f = [&](const char* part, const char* key) { return j[part][key].get<double>(); };
  std::printf("%-14s frame %7.3f %7.3f %7.3f %8.3f | phys %6.3f nav %6.3f ai %6.3f anim %6.3f logic %6.3f  (median, p95, p99, worst; parts median ms)\n",
              name, f("frame", "median_ms"), f("frame", "p95_ms"), f("frame", "p99_ms"), f("frame", "worst_ms"),
              f("physics", "median_ms"), f("navigation", "median_ms"), f("ai", "median_ms"), f("animation", "median_ms"),
              f("logic", "median_ms"));
}

// The cost per soldier at each count, and how the largest count's compares with 50 soldiers'.
void PrintGrowth(const nlohmann::json& stress) {
  double at50 = 0.0;
  std::printf("per soldier (median frame / soldiers):");
  for (const auto& j : stress) {
    const double us = j["per_soldier_us"].get<double>();
    std::printf(" %d: %.1f us", j["soldiers"].get<int>(), us);
    if (j["soldiers"].get<int>() == 50) at50 = us;
  }
  if (at50 > 0.0 && !stress.empty())
    std::printf("; %d soldiers cost %.2fx a soldier of 50", stress.back()["soldiers"].get<int>(),
                stress.back()["per_soldier_us"].get<double>() / at50);
  std::printf("\n");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--out") o.out = next();
    else if (a == "--scene") o.scene = next();
    else if (a == "--content") o.content = next();
    else if (a == "--mission-seconds") o.missionSeconds = std::atof(next().c_str());
    else if (a == "--stress-seconds") o.stressSeconds = std::atof(next().c_str());
    else if (a == "--skill") o.skill = static_cast<float>(std::atof(next().c_str()));
    else if (a == "--seed") o.seed = std::strtoull(next().c_str(), nullptr, 10);
    else if (a == "--render") o.render = true;
    else if (a == "--render-seconds") o.renderSeconds = std::atof(next().c_str());
    else if (a == "--width") o.width = std::max(64, std::atoi(next().c_str()));
    else if (a == "--height") o.height = std::max(64, std::atoi(next().c_str()));
    else if (a == "--cpu-clock") o.cpuClock = true;
    else if (a == "--stress") {
      o.stress.clear();
      std::string list = next();
      size_t p = 0;
      while (p < list.size()) {
        size_t q = list.find(',', p);
        if (q == std::string::npos) q = list.size();
        if (q > p) o.stress.push_back(std::atoi(list.substr(p, q - p).c_str()));
        p = q + 1;
      }
    } else {
      std::fprintf(stderr,
                   "usage: scopeline-bench [--out FILE] [--content DIR] [--scene NAME] [--mission-seconds S] "
                   "[--stress 10,50,100,200,300] [--stress-seconds S] [--skill 0..1] [--seed N] [--render] "
                   "[--render-seconds S] [--width W] [--height H] [--cpu-clock]\n");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  sl::Paths::SetContentDir(o.content);
  if (o.cpuClock) sl::Profiler::SetClock(sl::ProfilerClock::ThreadCpu);

  nlohmann::json results;
  Series mission;
  results["mission"] = MissionPhase(o, mission);
  PrintRow(("mission " + o.scene).c_str(), results["mission"]);
  std::printf("game scene load %.1f ms\n", results["mission"]["load_ms"].get<double>());
  results["stress"] = nlohmann::json::array();
  for (int n : o.stress) {
    nlohmann::json j = StressPhase(o, n);
    if (j.contains("error")) {
      std::fprintf(stderr, "scopeline-bench: %s\n", j["error"].get<std::string>().c_str());
      return 1;
    }
    PrintRow((std::to_string(n) + " soldiers").c_str(), j);
    results["stress"].push_back(j);
  }
  PrintGrowth(results["stress"]);
  if (o.render) {
    nlohmann::json j = RenderPhase(o);
    if (j.contains("error")) {
      std::fprintf(stderr, "scopeline-bench: %s\n", j["error"].get<std::string>().c_str());
      return 1;
    }
    PrintRow("windowed", j);
    std::printf("windowed %dx%d (%s): median %.1f fps, p99 frame %.1f ms, worst %.1f ms; %.0f draw calls, %.0f triangles a frame (median)\n",
                o.width, o.height, j["renderer"].get<std::string>().c_str(), j["fps_median"].get<double>(),
                j["frame"]["p99_ms"].get<double>(), j["frame"]["worst_ms"].get<double>(),
                j["draw_calls"]["median"].get<double>(), j["triangles"]["median"].get<double>());
    results["render"] = j;
  }
  results["peak_memory_mb"] = PeakMemoryMb();
  std::printf("peak memory %.1f MB\n", results["peak_memory_mb"].get<double>());
  fs::path out(o.out);
  if (out.has_parent_path()) fs::create_directories(out.parent_path());
  std::ofstream(out) << results.dump(1) << "\n";
  std::printf("wrote %s\n", o.out.c_str());
  return 0;
}
