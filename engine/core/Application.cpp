/*
 * Drives the game: Frame runs posted work, moves the clock, takes fixed steps and the world's
 * update passes, then draws and records timings, while Run, RunFor and RunFrames repeat it until a
 * limit or Quit. AdvanceTime publishes the clock through the Time globals and feeds the
 * accumulator that the fixed steps use up. Subsystems are visited through ForEachSubsystem, and
 * those added during a pass wait in pending_ until the outermost pass ends. A process-wide pointer
 * lets static calls reach the one live instance.
 */
#include "engine/core/Application.h"
#include "engine/core/Profiler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace sl {

namespace {
Application* gInstance = nullptr;
}

Application::Application(const AppConfig& config) : config_(config) {
  if (gInstance) {
    std::fputs("fatal: a second Application was created while one exists\n", stderr);
    std::abort();
  }
  gInstance = this;
  Time::Reset();
  Random::InitState(config_.seed);
}

Application::~Application() {
  Shutdown();
  // The world goes while the subsystems and gInstance are still there, so objects being torn down
  // can still reach them.
  world_.Clear();
  // Subsystems go in reverse order of their phase order.
  pending_.clear();
  while (!subsystems_.empty()) subsystems_.pop_back();
  byType_.clear();
  gInstance = nullptr;
}

Application& Application::instance() {
  if (!gInstance) {
    std::fputs("fatal: no Application exists\n", stderr);
    std::abort();
  }
  return *gInstance;
}

bool Application::exists() { return gInstance != nullptr; }

void Application::AddSubsystem(std::unique_ptr<Subsystem> s) {
  Subsystem* raw = s.get();
  // Filed under the object's dynamic type, so GetSubsystem finds it by its exact class and not by
  // a base.
  AddSubsystemTyped(std::move(s), typeid(*raw));
}

void Application::AddSubsystemTyped(std::unique_ptr<Subsystem> s, std::type_index type) {
  // Lookup works at once, even in the middle of a pass, though the subsystem's callbacks start
  // after the merge. A second one of the same type takes over the lookup while both stay in the
  // list.
  byType_[type] = s.get();
  pending_.push_back(std::move(s));
  if (iterating_ == 0) MergePending();
}

void Application::MergePending() {
  if (pending_.empty()) return;
  for (auto& s : pending_) subsystems_.push_back(std::move(s));
  pending_.clear();
  // The sort is stable, so equal orders keep the order of adding: 10 and 20 joined by a new 10
  // give old 10, new 10, 20.
  std::stable_sort(subsystems_.begin(), subsystems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Application::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(postMutex_);
  posted_.push_back(std::move(fn));
}

void Application::DrainPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    // Taking the list out lets the functions run without the lock, so one that calls Post does not
    // deadlock; what it posts waits for the next frame.
    work.swap(posted_);
  }
  for (auto& fn : work) fn();
}

void Application::Quit() {
  if (gInstance) gInstance->quit_ = true;
}

void Application::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_.ForEachActiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
  ForEachSubsystem([&](Subsystem& s) { s.OnPause(paused); });
}

void Application::Shutdown() {
  if (shutDown_) return;
  // Set before the callbacks, so a Shutdown called from one of them, or later by the destructor,
  // does nothing.
  shutDown_ = true;
  world_.ForEachActiveComponent([](Component* c) { c->OnApplicationQuit(); });
  ForEachSubsystem([&](Subsystem& s) { s.OnQuit(); });
}

void Application::NotifySceneLoaded(Scene& scene) {
  ForEachSubsystem([&](Subsystem& s) { s.OnSceneLoaded(scene); });
}

void Application::AdvanceTime() {
  double dt;
  auto now = std::chrono::steady_clock::now();
  if (config_.headless || config_.fixedFrameTime) {
    dt = config_.frameTime;
  } else if (firstFrame_) {
    dt = config_.frameTime;
  } else {
    dt = std::chrono::duration<double>(now - lastFrame_).count();
    dt = std::min(dt, 0.25);
  }
  // Recorded even while paused, so the first frame after resuming does not count the whole pause.
  lastFrame_ = now;
  firstFrame_ = false;
  if (paused_) dt = 0.0;

  unscaledTime_ += dt;
  double scale = std::max(0.0f, Time::timeScale);
  // The cap applies to scaled time alone: with timeScale 2, maximumDeltaTime 0.1 and dt 0.25, game
  // time moves by 0.1 and unscaled time by 0.25.
  double sdt = std::min(dt * scale, static_cast<double>(Time::maximumDeltaTime));
  scaledTime_ += sdt;
  Time::unscaledDeltaTime = static_cast<float>(dt);
  Time::unscaledTime = static_cast<float>(unscaledTime_);
  Time::realtimeSinceStartup = static_cast<float>(unscaledTime_);
  Time::deltaTime = static_cast<float>(sdt);
  Time::timeAsDouble = scaledTime_;
  Time::time = static_cast<float>(scaledTime_);
  Time::frameCount += 1;
  fixedAccumulator_ += sdt;
}

namespace {
// The frame passes the benchmark reports on.
const int kFixedPass = Profiler::Id("fixed update");
const int kUpdatePass = Profiler::Id("update");
const int kSchedulerPass = Profiler::Id("delayed calls");
const int kLatePass = Profiler::Id("late update");
}  // namespace

void Application::SetTargetFrameRate(int fps) {
  if (fps != targetFrameRate_) pacing_ = false;
  targetFrameRate_ = fps;
}

void Application::PaceFrame() {
  if (config_.headless || targetFrameRate_ <= 0) return;
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
  const auto now = Clock::now();
  const auto maxLag = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMaxPacingLag));
  if (!pacing_ || now - nextFrameDue_ > maxLag) {
    // The first paced frame, or one so late that catching up would race: count from now.
    nextFrameDue_ = now;
    pacing_ = true;
  }
  if (nextFrameDue_ > now) std::this_thread::sleep_until(nextFrameDue_);
  // Counted from the due time, not from now, so small delays even out: at 50 fps a frame due at
  // 100 ms but started at 110 ms puts the next at 120 ms.
  nextFrameDue_ += period;
}

void Application::Frame() {
  PaceFrame();
  auto start = std::chrono::steady_clock::now();
  const double profileStart = Profiler::enabled() ? Profiler::NowMs() : 0.0;
  if (stats_.frames == 0) firstFrameStart_ = start;
  // 1. Main-thread work posted by services, platform events, time.
  DrainPosted();
  ForEachSubsystem([&](Subsystem& s) { s.BeginFrame(); });
  AdvanceTime();

  if (!paused_) {
    // 2. Fixed steps.
    const double fdt = std::max(0.0001f, Time::fixedDeltaTime);
    int steps = 0;
    const int maxSteps = std::max(1, static_cast<int>(Time::maximumDeltaTime / fdt) + 1);
    float frameDelta = Time::deltaTime;
    // The tiny margin counts a step that rounding left just short. An accumulator of 0.05 with
    // steps of 0.02 runs two and carries 0.01 to the next frame.
    while (fixedAccumulator_ + 1e-9 >= fdt && steps < maxSteps) {
      fixedAccumulator_ -= fdt;
      ++steps;
      Time::inFixedTimeStep = true;
      Time::deltaTime = static_cast<float>(fdt);
      Time::fixedTime += static_cast<float>(fdt);
      {
        ProfileScope scope(kFixedPass);
        world_.RunFixedUpdate();
      }
      ForEachSubsystem([&](Subsystem& s) { s.FixedStep(static_cast<float>(fdt)); });
      Time::inFixedTimeStep = false;
      Time::deltaTime = frameDelta;
    }
    // Drops the backlog beyond one step, so a slow frame can't pile up work for later ones.
    if (steps == maxSteps) fixedAccumulator_ = std::min(fixedAccumulator_, fdt);

    // 3. Start and Update.
    {
      ProfileScope scope(kUpdatePass);
      world_.RunStartAndUpdate();
    }
    // 4. Delayed calls and sequences.
    {
      ProfileScope scope(kSchedulerPass);
      world_.RunScheduler(Time::timeAsDouble, static_cast<double>(Time::unscaledTime), Time::frameCount);
    }
    // 5. Agents, animators, root motion, IK.
    ForEachSubsystem([&](Subsystem& s) { s.AfterUpdate(Time::deltaTime); });
    // 6. LateUpdate.
    {
      ProfileScope scope(kLatePass);
      world_.RunLateUpdate();
    }
    // 7. Destruction and scene change.
    world_.AdvanceLoads(Time::unscaledDeltaTime);
    world_.EndOfFrame();
  }
  ForEachSubsystem([&](Subsystem& s) { s.EndFrame(); });

  // 8. Draw.
  if (!config_.headless) {
    ForEachSubsystem([&](Subsystem& s) { s.Render(); });
  }

  auto end = std::chrono::steady_clock::now();
  double ms = std::chrono::duration<double, std::milli>(end - start).count();
  stats_.frames += 1;
  stats_.totalMs += ms;
  stats_.worstMs = std::max(stats_.worstMs, ms);
  stats_.wallSeconds = std::chrono::duration<double>(end - firstFrameStart_).count();
  Profiler::EndFrame(Profiler::enabled() ? Profiler::NowMs() - profileStart : ms);
}

long long Application::Run() {
  long long n = 0;
  while (!quit_) {
    // Tested before the frame, so maxFrames 0 runs none. n counts this call's frames, while
    // unscaledTime_ below covers the Application's whole life.
    if (config_.maxFrames >= 0 && n >= config_.maxFrames) break;
    if (config_.maxSeconds >= 0.0 && unscaledTime_ + 1e-9 >= config_.maxSeconds) break;
    Frame();
    ++n;
  }
  return n;
}

void Application::RunFor(float seconds) {
  double end = unscaledTime_ + static_cast<double>(seconds);
  while (unscaledTime_ + 1e-9 < end && !quit_) Frame();
}

void Application::RunFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) Frame();
}

}  // namespace sl
