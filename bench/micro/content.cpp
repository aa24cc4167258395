// Scene loading from content: placing templates with fields and references, and parsing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/AssetCache.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace sl {

// A component with a few fields of the usual kinds.
class BenchSoldier : public Component {
  SL_OBJECT(BenchSoldier, Component)

 public:
  float health = 0.0f;
  int team = 0;
  Vector3 aim;
  std::vector<float> weights;
  // Filled through the id "head" that the template gives its Head object, three levels below the
  // root.
  ObjectRef<GameObject> head;
};

// These names are the keys used under "fields" in the template and under "overrides" in the scene,
// so a rename here must be made in both JSON texts.
void BenchSoldier::Reflect(TypeBuilder<BenchSoldier>& t) {
  t.Field("health", &BenchSoldier::health)
      .Field("team", &BenchSoldier::team)
      .Field("aim", &BenchSoldier::aim)
      .Field("weights", &BenchSoldier::weights)
      .Field("head", &BenchSoldier::head);
}

namespace {

// Owns a content directory under the system's temporary path: the constructor writes the Soldier
// template into it, the destructor deletes it, and Scene() makes scene text that places that
// template.
struct BenchContent {
  std::string dir;
  BenchContent() {
    dir = (std::filesystem::temp_directory_path() / "scopeline-bench-content").string();
    std::filesystem::create_directories(dir + "/prefabs");
    std::filesystem::create_directories(dir + "/scenes");
    // The stream is a temporary that closes at the end of this statement, so the template is fully
    // written before anything loads it.
    std::ofstream(dir + "/prefabs/Soldier.json") << R"({"name": "Soldier", "components": [
        {"type": "BenchSoldier", "fields": {"health": 100, "team": 1, "aim": [0, 1, 5], "weights": [0.5, 0.25, 0.25], "head": "head"}}],
      "children": [{"name": "Hips", "children": [{"name": "Spine", "children": [{"id": "head", "name": "Head"}]}]},
                   {"name": "Rifle", "transform": {"position": [0.2, 1.3, 0.4]}}]})";
    ContentFieldKinds::RegisterObjectType<BenchSoldier>();
  }
  ~BenchContent() {
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Builds a scene with the given number of soldiers in a row: Scene(2) puts "Soldier 0" at x 0
  // and "Soldier 1" at x 1, both at z 10. Each overrides the template's team 1 with 2, so every
  // placement has an override to apply. The comma goes before each entry but the first.
  std::string Scene(int soldiers) const {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < soldiers; ++i)
      s += (i ? "," : "") + std::string(R"({"template": "prefabs/Soldier.json", "name": "Soldier )") + std::to_string(i) +
           R"(", "transform": {"position": [)" + std::to_string(i) + R"(, 0, 10]}, "overrides": {"": {"BenchSoldier": {"team": 2}}}})";
    return s + "]}";
  }
};

void BM_LoadSceneOfTemplates(benchmark::State& state) {
  // The library calls this function again for each argument and while it settles the iteration
  // count. Being static, the template is written and the type registered only once.
  static BenchContent content;
  Debug::SetQuiet(true);
  Application app;
  int soldiers = static_cast<int>(state.range(0));
  // Rewritten on each call because the number of soldiers follows the argument.
  std::ofstream(content.dir + "/scenes/Bench.json") << content.Scene(soldiers);
  // One cache serves all iterations, while the loader and its error list are new for each load.
  AssetCache cache(content.dir);
  for (auto _ : state) {
    std::vector<ContentError> errors;
    ContentLoader loader(cache, errors);
    if (!loader.LoadScene("scenes/Bench.json")) state.SkipWithError("load failed");
    state.PauseTiming();
    // The roots are gathered first and destroyed in a second loop, so nothing is destroyed while
    // the world's list is being walked. This and the frame after it run with the timer paused, and
    // each load starts after the previous scene's cleanup.
    std::vector<ObjectRef<GameObject>> roots;
    for (GameObject* go : World::Current().Objects())
      if (!go->transform()->parent()) roots.emplace_back(go);
    for (auto& r : roots) Object::DestroyImmediate(r.get());
    app.Frame();
    state.ResumeTiming();
  }
  state.counters["objects/s"] =
      benchmark::Counter(static_cast<double>(soldiers) * 6.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadSceneOfTemplates)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ParseDocument(benchmark::State& state) {
  BenchContent content;
  // The text is made in memory before the loop, so no file access is measured.
  std::string text = content.Scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string error;
    auto doc = ContentDocument::Parse(text, error);
    benchmark::DoNotOptimize(doc);
  }
  // Bytes per iteration times iterations lets the library report parsing throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDocument)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl
