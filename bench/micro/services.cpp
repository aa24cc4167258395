// Costs the services add to a frame: analytics events with the end-of-frame flush, and the
// remote tunable reads the game makes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/services/Analytics.h"
#include "engine/services/RemoteConfig.h"

namespace {

std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / "scopeline-bench-analytics.jsonl").string();
}

// One frame with state.range(0) select-content events and the flush that ends it.
void BM_AnalyticsFrame(benchmark::State& state) {
  const std::string path = BenchFile();
  std::filesystem::remove(path);
  sl::Analytics analytics;
  analytics.SetFile(path);
  const int events = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < events; ++i) analytics.LogSelectContent("LevelStart", "Start 3");
    analytics.Flush();
  }
  state.SetItemsProcessed(state.iterations() * events);
  std::filesystem::remove(path);
}
BENCHMARK(BM_AnalyticsFrame)->Arg(1)->Arg(10);

void BM_RemoteConfigRead(benchmark::State& state) {
  sl::RemoteConfig rc(nullptr);
  sl::RemoteConfig::Values defaults;
  for (int i = 0; i < 9; ++i) defaults["key_" + std::to_string(i)] = sl::RemoteConfigValue::Double(i + 0.5);
  rc.SetDefaults(defaults);
  const std::string key = "key_7";
  for (auto _ : state) benchmark::DoNotOptimize(rc.GetDouble(key));
}
BENCHMARK(BM_RemoteConfigRead);

}  // namespace
