#pragma once
// The frame loop. One Application exists at a time; it owns the World and the subsystems and
// runs one frame in this order:
//  1. posted main-thread work, platform events, advance Time
//  2. fixed steps: FixedUpdate, physics step, trigger and collision callbacks
//  3. Start, Update
//  4. due delayed calls, resumed sequences
//  5. navigation agents, animators, root motion, IK
//  6. LateUpdate
//  7. deferred destruction, scene change, end-of-frame work (store commit)
//  8. render and screen UI (skipped headless)
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace sl {

struct AppConfig {
  bool headless = true;
  float frameTime = 1.0f / 60.0f;  // fixed frame time of headless runs, seconds
  bool fixedFrameTime = false;     // windowed runs use frameTime too (a reproducible timeline)
  uint64_t seed = 0;
  long long maxFrames = -1;   // < 0: no limit
  double maxSeconds = -1.0;   // game (unscaled) seconds; < 0: no limit
};

struct FrameStats {
  long long frames = 0;
  double totalMs = 0.0;        // the frames' own work, without the wait for the frame cap
  double worstMs = 0.0;
  double wallSeconds = 0.0;    // wall clock from the first frame's start to the last frame's end
  double meanMs() const { return frames ? totalMs / static_cast<double>(frames) : 0.0; }
};

class Application {
 public:
  explicit Application(const AppConfig& config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& instance();
  static bool exists();

  const AppConfig& config() const { return config_; }
  World& world() { return world_; }
  bool headless() const { return config_.headless; }

  // One frame of the loop.
  void Frame();
  // Frames until Quit, maxFrames or maxSeconds; returns the frames run.
  long long Run();
  // Runs frames for this many seconds of unscaled game time (tests).
  void RunFor(float seconds);
  void RunFrames(int n);

  // Asks the loop to stop after this frame.
  static void Quit();
  bool quitRequested() const { return quit_; }
  // Pauses or resumes as an app sent to the background (store flushed, OnApplicationPause).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Calls OnQuit of every subsystem and OnApplicationQuit of every component, once.
  void Shutdown();

  // Runs fn on the main thread at the start of the next frame; safe from any thread.
  void Post(std::function<void()> fn);
  // Wall-clock time source for windowed runs; headless runs use the fixed frame time.
  void SetFrameTimeOverride(float seconds) { config_.frameTime = seconds; }
  // Windowed runs wait so that frames start at most this often (< 1: no cap). A frame late by
  // more than kMaxPacingLag starts the count again instead of hurrying to catch up.
  void SetTargetFrameRate(int fps);
  int targetFrameRate() const { return targetFrameRate_; }
  static constexpr double kMaxPacingLag = 0.25;  // [Units: s]
  // Vertical sync: swaps wait for this many display refreshes (0: none). The presenter applies it.
  void SetVSyncCount(int count) { vSyncCount_ = count; }
  int vSyncCount() const { return vSyncCount_; }

  void AddSubsystem(std::unique_ptr<Subsystem> s);
  template <class T>
  T* GetSubsystem() const {
    auto it = byType_.find(typeid(T));
    return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The subsystem of type T, created with its default constructor if there is none yet.
  template <class T>
  T* GetOrCreateSubsystem() {
    if (T* t = GetSubsystem<T>()) return t;
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    AddSubsystemTyped(std::move(owned), typeid(T));
    return raw;
  }
  const FrameStats& frameStats() const { return stats_; }
  // Called by the world after each scene load.
  void NotifySceneLoaded(Scene& scene);

 private:
  void AddSubsystemTyped(std::unique_ptr<Subsystem> s, std::type_index type);
  // Calls fn on each subsystem in order; subsystems added meanwhile join after the pass.
  template <class Fn>
  void ForEachSubsystem(Fn&& fn) {
    ++iterating_;
    for (size_t i = 0; i < subsystems_.size(); ++i) fn(*subsystems_[i]);
    if (--iterating_ == 0) MergePending();
  }
  void MergePending();
  void AdvanceTime();
  void DrainPosted();
  // Waits until the next frame of the target frame rate is due.
  void PaceFrame();

  AppConfig config_;
  World world_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;  // sorted by order()
  std::vector<std::unique_ptr<Subsystem>> pending_;     // added during a pass
  int iterating_ = 0;
  std::unordered_map<std::type_index, Subsystem*> byType_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  bool quit_ = false;
  bool paused_ = false;
  bool shutDown_ = false;
  double fixedAccumulator_ = 0.0;
  double unscaledTime_ = 0.0;
  double scaledTime_ = 0.0;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 0;
  std::chrono::steady_clock::time_point nextFrameDue_;  // when the next frame may start (a cap is set)
  bool pacing_ = false;                                  // nextFrameDue_ holds a time
  std::chrono::steady_clock::time_point firstFrameStart_;
  std::chrono::steady_clock::time_point lastFrame_;
  bool firstFrame_ = true;
  FrameStats stats_;
};

}  // namespace sl
