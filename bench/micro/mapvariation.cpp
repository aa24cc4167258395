// The Game scene's map variation: the navigation rebuild the map object asks for 0.1 s after the
// load, once the quarters' pieces have moved, and the shuffle itself.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/RegisterGameTypes.h"
#include "game/ai/NavMeshEdit.h"
#include "game/ai/RandoomMap.h"
#include "game/mission/LevelController_Korvid.h"

namespace {

using namespace sl;

struct MapRun {
  std::string dir = (std::filesystem::temp_directory_path() / "scopeline-bench-mapvariation").string();
  Application app;
  game::RandoomMap* map = nullptr;
  game::NavMeshEdit* edit = nullptr;
  MapRun() {
    Debug::SetQuiet(true);
    std::filesystem::remove_all(dir);
    Paths::SetDataDir(dir);
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    game::RegisterGameTypes();
    game::LevelController_Korvid::runMissionOverride = 7;  // with the police cars out
    Content::Install(SCOPELINE_CONTENT_DIR);
    SceneManager::LoadScene("Game");
    app.RunFor(0.5f);  // the load, the shuffles and the rebuild after them
    map = FindObjectOfType<game::RandoomMap>();
    edit = map ? map->GetComponent<game::NavMeshEdit>() : nullptr;
  }
  ~MapRun() {
    game::LevelController_Korvid::runMissionOverride = 0;
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_MapRebuild(benchmark::State& state) {
  MapRun run;
  if (!run.edit) {
    state.SkipWithError("the Game scene has no map object");
    return;
  }
  for (auto _ : state) run.edit->Making();
}
BENCHMARK(BM_MapRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapShuffle(benchmark::State& state) {
  MapRun run;
  if (!run.map) {
    state.SkipWithError("the Game scene has no map object");
    return;
  }
  for (auto _ : state) {
    run.map->ChangeTile();
    run.map->CancelInvoke("Nav");
  }
}
BENCHMARK(BM_MapShuffle)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
