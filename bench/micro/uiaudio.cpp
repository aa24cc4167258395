// Costs of the screen UI, input and sound: a headless frame with the demo HUD while a finger
// drags over the look area and a button is hovered; the pointer hit test over that HUD; and
// synthesising the shot and a music loop from their recipes (paid once per clip at load).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioSynth.h"
#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/HudDemo.h"

namespace {

void BM_HudFrame(benchmark::State& state) {
  sl::Application app;
  sl::Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  sl::HudDemo::Build();
  app.RunFrames(2);
  int frame = 0;
  for (auto _ : state) {
    // A finger sweeping the look area, the mouse over the pause button.
    float x = 100.0f + static_cast<float>(frame % 600);
    auto& live = sl::InputScript::Live();
    if (frame % 600 == 0) live.TouchDown(0, {x, 300.0f});
    else if (frame % 600 == 599) live.TouchUp(0, {x, 300.0f});
    else live.TouchMove(0, {x, 300.0f});
    live.MoveMouse({1180.0f, 640.0f});
    app.Frame();
    ++frame;
  }
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
  sl::Application app;
  sl::Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  sl::HudDemo::Build();
  app.Frame();
  sl::UiSystem* ui = sl::UiSystem::Get();
  int i = 0;
  for (auto _ : state) {
    sl::Vector2 p{static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720)};
    benchmark::DoNotOptimize(ui->Raycast(p));
    ++i;
  }
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void BM_SynthesiseRecipe(benchmark::State& state, const char* file) {
  std::string text = Read(std::string(SCOPELINE_CONTENT_DIR) + "/audio/" + file);
  sl::AudioSynth::Result r;
  std::string error;
  for (auto _ : state) {
    if (!sl::AudioSynth::Render(text, r, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(r.samples.data());
  }
  state.counters["seconds_of_sound"] = static_cast<double>(r.samples.size()) / r.sampleRate;
}
BENCHMARK_CAPTURE(BM_SynthesiseRecipe, rifle_shot, "rifle_shot.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseRecipe, music_calm, "music_calm.json")->Unit(benchmark::kMillisecond);

}  // namespace
