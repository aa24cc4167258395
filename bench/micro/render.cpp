// Frames per second of the demo scene at 1280 x 720 (run under xvfb-run for the software
// renderer: scripts/render-fps.sh), and the CPU cost of building its draw list headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "game/scenes/DemoScene.h"

namespace {

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  // An empty DISPLAY counts as no display, just like an unset one.
  return d && *d;
}

void BM_DemoFrameInWindow(benchmark::State& state) {
  if (!HaveDisplay()) {
    state.SkipWithError("needs a display; run scripts/render-fps.sh");
    return;
  }
  sl::WindowSettings ws;
  ws.width = 1280;
  ws.height = 720;
  std::string error;
  auto window = sl::Window::Open(ws, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  sl::AppConfig config;
  config.headless = false;
  sl::Application app(config);
  if (!sl::RenderSystem::InstallWindowed(app, window)) {
    state.SkipWithError("no OpenGL 3.3");
    return;
  }
  // The scene is loaded by its name, so it is registered first.
  sl::DemoScene::Register();
  sl::SceneManager::LoadScene(sl::DemoScene::kName);
  for (int i = 0; i < 10; ++i) app.Frame();  // scene load, first uploads
  for (auto _ : state) app.Frame();         // simulate, draw both cameras, present
  // kIsRate divides the iteration count by the elapsed time: 180 frames in 3 s give 60.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(window->glRenderer());
}
// Wall time is the measure here because a frame can also wait outside this thread's CPU time, for
// instance while presenting.
BENCHMARK(BM_DemoFrameInWindow)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_DemoDrawListHeadless(benchmark::State& state) {
  // No window supplies a size in this run, so it is set by hand to match the windowed benchmark.
  sl::Screen::SetSize(1280, 720);
  sl::Application app;
  sl::DemoScene::Register();
  sl::SceneManager::LoadScene(sl::DemoScene::kName);
  // This frame carries out the requested load; without it the timed BuildFrame calls would have no
  // demo scene to list.
  app.Frame();
  sl::RenderSystem* rs = sl::RenderSystem::Get();
  for (auto _ : state) {
    rs->BuildFrame();
    benchmark::DoNotOptimize(rs->lastFrame().passes.data());
  }
  size_t drawn = 0;
  // Counts the last build only, summed over its passes, so a renderer drawn in two passes adds
  // two.
  for (const auto& p : rs->lastFrame().passes) drawn += p.drawn.size();
  state.counters["renderers"] = static_cast<double>(drawn);
}
BENCHMARK(BM_DemoDrawListHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
