#pragma once
// Named timing scopes for the frame benchmark. A subsystem or a frame pass opens a ProfileScope
// with the id of its name; the time spent inside is added to that name's total for the frame.
// Application::Frame closes each frame, keeping the totals of the last one. Switched off (the
// default), a scope costs one branch and reads no clock.
//
//   static const int kPhysics = Profiler::Id("physics");
//   ProfileScope scope(kPhysics);
#include <string>
#include <vector>

namespace sl {

// What a profile measures: time passing, or the time the main thread ran on a processor (what a
// shared, loaded machine does not inflate by descheduling the thread).
enum class ProfilerClock { Wall, ThreadCpu };

class Profiler {
 public:
  static bool enabled() { return enabled_; }
  // Clears the totals when switched on.
  static void SetEnabled(bool on);
  // The id of a name, the same for every call with that name [Limit: names live for the run].
  static int Id(const std::string& name);
  static const std::vector<std::string>& names();
  // Adds milliseconds to a name's total of the frame being run.
  static void Add(int id, double ms);
  // Closes the frame (called by the frame loop): its totals become lastFrame().
  static void EndFrame(double frameMs);
  // Milliseconds per name id in the last closed frame (0 for names not entered).
  static const std::vector<double>& lastFrame();
  // The last closed frame's total of a name, or 0.
  static double LastFrameMs(const std::string& name);
  static double lastFrameMs() { return lastFrameTotal_; }
  static ProfilerClock clock() { return clock_; }
  static void SetClock(ProfilerClock clock) { clock_ = clock; }
  // Milliseconds on the chosen clock from an arbitrary start.
  static double NowMs();

 private:
  static bool enabled_;
  static ProfilerClock clock_;
  static double lastFrameTotal_;
};

class ProfileScope {
 public:
  explicit ProfileScope(int id) : id_(Profiler::enabled() ? id : -1) {
    if (id_ >= 0) start_ = Profiler::NowMs();
  }
  ~ProfileScope() {
    if (id_ >= 0) Profiler::Add(id_, Profiler::NowMs() - start_);
  }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  int id_;
  double start_ = 0.0;
};

}  // namespace sl
