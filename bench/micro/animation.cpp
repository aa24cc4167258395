// Cost of animating soldiers: state machine, four layers, procedural poses on 17 bones and root
// motion, per frame for a crowd; and the cost of reading the soldier's controller.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/Paths.h"

namespace {

// A run started from the repository root finds the content by its relative path. From elsewhere
// the path of this source file is climbed three times: bench/micro, bench, then the root, where
// content lies.
std::string ContentDir() {
  if (std::filesystem::exists("content/characters/soldier.json")) return "content";
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content").string();
}

void BM_SoldiersAnimatedPerFrame(benchmark::State& state) {
  sl::Application app;
  sl::Paths::SetContentDir(ContentDir());
  const int n = static_cast<int>(state.range(0));
  std::vector<sl::Animator*> animators;
  for (int i = 0; i < n; ++i) {
    sl::HumanoidBuild b = sl::HumanoidBuilder::BuildFromFile("characters/soldier.json");
    if (!b.animator) {
      state.SkipWithError("soldier template did not load");
      return;
    }
    // Ten soldiers to a row, 2 units apart both ways: soldier 23 stands at x 6, z 4.
    b.root->transform()->SetPosition({static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f});
    // Speeds cycle through 1 to 5 and every second soldier aims, so the crowd does not animate in
    // one identical state.
    b.animator->SetFloat("Speed", 1.0f + static_cast<float>(i % 5));
    b.animator->SetBool("Aim", i % 2 == 0);
    animators.push_back(b.animator);
  }
  auto* system = app.GetOrCreateSubsystem<sl::AnimationSystem>();
  int frame = 0;
  // On every 20th frame each third animator gets a trigger: 0 and 6 shoot, 3 and 9 are hit.
  // Setting them is part of the measured time.
  for (auto _ : state) {
    // A trigger now and then, as the soldiers shoot and get hit.
    if (++frame % 20 == 0)
      for (size_t i = 0; i < animators.size(); i += 3) animators[i]->SetTrigger(i % 2 ? "Hit" : "Shooting");
    // Steps the animation system directly, so the rest of an application frame stays out of the
    // figure.
    system->AfterUpdate(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["animators"] = n;
}
BENCHMARK(BM_SoldiersAnimatedPerFrame)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ParseSoldierController(benchmark::State& state) {
  // The file is read once, before the loop, so only parsing is measured.
  std::ifstream in(ContentDir() + "/animators/soldier.json");
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  for (auto _ : state) {
    std::string error;
    auto c = sl::AnimatorController::Parse(json, "soldier.json", &error);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ParseSoldierController)->Unit(benchmark::kMicrosecond);

}  // namespace
