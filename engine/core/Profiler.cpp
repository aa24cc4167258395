/*
 * Sums milliseconds per name in vectors that share one index, the id. Id lengthens the vectors
 * together, Add accumulates into the running frame, and EndFrame turns those sums into the last
 * frame's. Nothing here locks, so calls that change the data must not overlap between threads.
 */
#include "engine/core/Profiler.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace sl {

bool Profiler::enabled_ = false;
double Profiler::lastFrameTotal_ = 0.0;
ProfilerClock Profiler::clock_ = ProfilerClock::Wall;

double Profiler::NowMs() {
  if (clock_ == ProfilerClock::ThreadCpu) {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Joins both parts in milliseconds: 2 s and 500000 ns give 2000 + 0.5 = 2000.5.
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {
std::vector<std::string>& Names() {
  static std::vector<std::string> n;
  return n;
}
std::vector<double>& Current() {
  static std::vector<double> c;
  return c;
}
std::vector<double>& Last() {
  static std::vector<double> l;
  return l;
}
}  // namespace

void Profiler::SetEnabled(bool on) {
  enabled_ = on;
  if (on) {
    // Only totals are zeroed; names stay, so ids handed out earlier remain valid.
    std::fill(Current().begin(), Current().end(), 0.0);
    std::fill(Last().begin(), Last().end(), 0.0);
    lastFrameTotal_ = 0.0;
  }
}

int Profiler::Id(const std::string& name) {
  auto& n = Names();
  // The search is linear, so callers should keep the id rather than ask again for each scope.
  auto it = std::find(n.begin(), n.end(), name);
  if (it != n.end()) return static_cast<int>(it - n.begin());
  n.push_back(name);
  Current().resize(n.size(), 0.0);
  Last().resize(n.size(), 0.0);
  return static_cast<int>(n.size()) - 1;
}

const std::vector<std::string>& Profiler::names() { return Names(); }

void Profiler::Add(int id, double ms) {
  auto& c = Current();
  if (id >= 0 && static_cast<size_t>(id) < c.size()) c[static_cast<size_t>(id)] += ms;
}

void Profiler::EndFrame(double frameMs) {
  if (!enabled_) return;
  Last().swap(Current());
  // After the swap Current holds the frame before last, which would otherwise be added into the
  // new one.
  std::fill(Current().begin(), Current().end(), 0.0);
  lastFrameTotal_ = frameMs;
}

const std::vector<double>& Profiler::lastFrame() { return Last(); }

double Profiler::LastFrameMs(const std::string& name) {
  const auto& n = Names();
  auto it = std::find(n.begin(), n.end(), name);
  if (it == n.end()) return 0.0;
  return Last()[static_cast<size_t>(it - n.begin())];
}

}  // namespace sl
