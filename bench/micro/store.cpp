// The saved settings store: the cost of a frame's commit, and the worst store cost of any frame
// over a long run of frames that write, with the log folded in by the background connection.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/PrefsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// A store in a fresh folder under /tmp, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/scopeline-store-bench-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string file() const { return dir_ + "/prefs.db"; }

 private:
  std::string dir_;
};

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("stat_" + std::to_string(i));
  return keys;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// One frame that writes 100 existing keys (ints, floats and strings) and commits them.
void BM_FrameCommit100Writes(benchmark::State& state) {
  BenchFolder folder;
  const auto keys = Keys(100);
  std::vector<double> ms;
  {
    sl::PrefsStore store(folder.file());
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], 0);
    store.Commit();
    int frame = 0;
    for (auto _ : state) {
      ++frame;
      auto start = Clock::now();
      for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 10 == 0) store.SetString(keys[i], "mission " + std::to_string(frame));
        else if (i % 5 == 0) store.SetFloat(keys[i], static_cast<float>(frame) * 0.5f);
        else store.SetInt(keys[i], frame + static_cast<int>(i));
      }
      store.Commit();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["bg_checkpoints"] = static_cast<double>(store.backgroundCheckpoints());
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["max_ms"] = Percentile(ms, 1.0);
}
BENCHMARK(BM_FrameCommit100Writes)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// 20,000 frames, each writing 100 keys and committing. Frames are paced at range(0)
// microseconds (0: back to back, the harshest case for the background checkpoints).
void BM_WorstFrameOver20000Frames(benchmark::State& state) {
  const auto pace = std::chrono::microseconds(state.range(0));
  const auto keys = Keys(100);
  for (auto _ : state) {
    BenchFolder folder;
    std::vector<double> ms;
    ms.reserve(20000);
    sl::PrefsStore store(folder.file());
    auto next = Clock::now();
    for (int frame = 1; frame <= 20000; ++frame) {
      auto start = Clock::now();
      for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], frame * 100 + static_cast<int>(i));
      store.SetString("last_mission", "frame " + std::to_string(frame));
      store.Commit();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      next += pace;
      if (pace.count() > 0) std::this_thread::sleep_until(next);
    }
    std::error_code ec;
    state.counters["worst_ms"] = Percentile(ms, 1.0);
    state.counters["p999_ms"] = Percentile(ms, 0.999);
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["bg_checkpoints"] = static_cast<double>(store.backgroundCheckpoints());
    state.counters["log_MB"] =
        static_cast<double>(std::filesystem::file_size(folder.file() + "-wal", ec)) / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_WorstFrameOver20000Frames)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
