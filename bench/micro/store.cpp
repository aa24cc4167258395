// The saved settings store: the cost of a frame's commit, and the worst store cost of any frame
// over a long run of frames that write, with the log folded in by the background connection.
//
// Wall-clock tails on a shared or virtual machine include time the thread was not running
// (preempted, or its virtual CPU stolen by the host, which no context switch shows). So the
// long run also reports the worst thread CPU time of a frame, and the frames in which the store
// itself blocked (a voluntary context switch: a sync, a lock wait) with the worst wall time
// among them. BM_NoiseFloor runs the same pacing with a fixed amount of plain CPU work in
// place of the store, to show what the machine alone adds to a frame's wall time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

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

// 100 writes to existing keys, a tenth of them strings and a tenth floats.
void WriteFrame(sl::PrefsStore& store, const std::vector<std::string>& keys, int frame) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i % 10 == 0) store.SetString(keys[i], "mission " + std::to_string(frame));
    else if (i % 10 == 5) store.SetFloat(keys[i], static_cast<float>(frame) * 0.5f);
    else store.SetInt(keys[i], frame + static_cast<int>(i));
  }
}

// One frame's 100 writes and their commit.
void BM_FrameCommit100Writes(benchmark::State& state) {
  BenchFolder folder;
  const auto keys = Keys(100);
  std::vector<double> ms;
  sl::PrefsStore store(folder.file());
  WriteFrame(store, keys, 0);
  store.Commit();
  int frame = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    WriteFrame(store, keys, ++frame);
    store.Commit();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}
BENCHMARK(BM_FrameCommit100Writes)->Unit(benchmark::kMicrosecond)->Iterations(5000);

struct ThreadClock {
  long voluntarySwitches;
  double cpuMs;
};

ThreadClock ReadThreadClock() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  return {u.ru_nvcsw, static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6};
}

// range(1) frames of 100 writes each, committed at each frame's end. range(0) paces the
// frames in microseconds: 0 runs them back to back (the harshest case: the background passes
// never find the writer idle), 1000 leaves a little idle time, 16667 is a 60 fps game.
void BM_WorstFrame(benchmark::State& state) {
  const auto pace = std::chrono::microseconds(state.range(0));
  const int frames = static_cast<int>(state.range(1));
  const auto keys = Keys(100);
  for (auto _ : state) {
    BenchFolder folder;
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> blocked;
    wall.reserve(static_cast<size_t>(frames));
    cpu.reserve(static_cast<size_t>(frames));
    int maxLogPages = 0;
    sl::PrefsStore store(folder.file());
    auto next = Clock::now();
    for (int frame = 1; frame <= frames; ++frame) {
      ThreadClock before = ReadThreadClock();
      auto start = Clock::now();
      WriteFrame(store, keys, frame);
      store.Commit();
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      ThreadClock after = ReadThreadClock();
      wall.push_back(ms);
      cpu.push_back(after.cpuMs - before.cpuMs);
      if (after.voluntarySwitches != before.voluntarySwitches) blocked.push_back(ms);
      maxLogPages = std::max(maxLogPages, store.logFrames());
      if (pace.count() > 0) {
        next += pace;
        std::this_thread::sleep_until(next);
      }
    }
    state.counters["worst_ms"] = Percentile(wall, 1.0);
    state.counters["p999_ms"] = Percentile(wall, 0.999);
    state.counters["median_ms"] = Percentile(wall, 0.5);
    state.counters["worst_cpu_ms"] = Percentile(cpu, 1.0);
    state.counters["blocked_frames"] = static_cast<double>(blocked.size());
    state.counters["worst_blocked_ms"] = Percentile(blocked, 1.0);
    state.counters["max_log_pages"] = maxLogPages;
  }
}
BENCHMARK(BM_WorstFrame)
    ->Args({0, 20000})
    ->Args({1000, 20000})
    ->Args({16667, 3000})
    ->ArgNames({"pace_us", "frames"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same 20,000 frames paced at 1 ms with ~0.15 ms of arithmetic in place of the store.
void BM_NoiseFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> wall;
    std::vector<double> cpu;
    auto next = Clock::now();
    double x = 0.0;
    for (int frame = 1; frame <= 20000; ++frame) {
      ThreadClock before = ReadThreadClock();
      auto start = Clock::now();
      for (int i = 0; i < 40000; ++i) x += static_cast<double>(i) * 0.5;
      benchmark::DoNotOptimize(x);
      wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      cpu.push_back(ReadThreadClock().cpuMs - before.cpuMs);
      next += std::chrono::microseconds(1000);
      std::this_thread::sleep_until(next);
    }
    state.counters["worst_ms"] = Percentile(wall, 1.0);
    state.counters["p999_ms"] = Percentile(wall, 0.999);
    state.counters["median_ms"] = Percentile(wall, 0.5);
    state.counters["worst_cpu_ms"] = Percentile(cpu, 1.0);
  }
}
BENCHMARK(BM_NoiseFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
