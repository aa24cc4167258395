/*
 * Collects callables under a mutex and runs them in batches on the draining thread.
 */
#include "engine/services/MainThreadDispatcher.h"

#include <utility>

namespace sl {

void MainThreadDispatcher::Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(fn));
}

size_t MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    // Held only for the swap, so a callable may itself call Post without deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

size_t MainThreadDispatcher::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

}  // namespace sl
