#pragma once
// A queue of work handed to the main thread from any thread and run there when the owner drains
// it. The frame loop drains Application's own queue; this one serves code that runs without an
// Application (tools and tests) or wants its own drain point.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace sl {

class MainThreadDispatcher {
 public:
  MainThreadDispatcher() = default;
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // Queues fn; safe from any thread.
  void Post(std::function<void()> fn);
  // Runs the work queued so far, in order, on the calling thread; work posted meanwhile waits for
  // the next drain. Returns how many ran.
  size_t Drain();
  // Work queued and not yet run.
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace sl
