// The shipped Game scene: loading it (reading, creating every object and building the navigation
// mesh, all in the load frame) and the cover scan its first soldier runs a second later.
// The goal for the two together is 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/content/AssetCache.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/RegisterGameTypes.h"
#include "game/ai/CoverLookup.h"
#include "game/mission/LevelController_Korvid.h"

namespace {

using namespace sl;

struct GameSceneRun {
  std::string dir = (std::filesystem::temp_directory_path() / "scopeline-bench-gamescene").string();
  GameSceneRun() {
    Debug::SetQuiet(true);
    std::filesystem::remove_all(dir);
    Paths::SetDataDir(dir);
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    game::RegisterGameTypes();
    game::LevelController_Korvid::runMissionOverride = 1;
  }
  ~GameSceneRun() {
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_LoadGameScene(benchmark::State& state) {
  GameSceneRun run;
  Application app;
  Content::Install(SCOPELINE_CONTENT_DIR);
  app.Frame();
  for (auto _ : state) {
    SceneManager::LoadScene("Game");
    app.Frame();  // the load, at the end of the frame, with the navigation build
  }
  state.counters["objects"] = static_cast<double>(World::Current().Objects().size());
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first load of a run: every template and asset (materials, synthesised sounds, characters,
// animators) is read and made as well.
void BM_LoadGameSceneCold(benchmark::State& state) {
  GameSceneRun run;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Application app;
      Content::Install(SCOPELINE_CONTENT_DIR);
      AssetCache::Main().Clear();
      app.Frame();
      state.ResumeTiming();
      SceneManager::LoadScene("Game");
      app.Frame();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadGameSceneCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_GameSceneCoverScan(benchmark::State& state) {
  GameSceneRun run;
  Application app;
  Content::Install(SCOPELINE_CONTENT_DIR);
  SceneManager::LoadScene("Game");
  app.Frame();
  size_t covers = 0;
  for (auto _ : state) {
    GameObject* go = GameObject::Create("Scan");
    auto* lookup = go->AddComponent<game::CoverLookup>();
    lookup->Setup(LayerMask(1 << 10));
    covers = lookup->covers.size();
    state.PauseTiming();
    Object::DestroyImmediate(go);
    state.ResumeTiming();
  }
  state.counters["covers"] = static_cast<double>(covers);
}
BENCHMARK(BM_GameSceneCoverScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
