/*
 * Runs jobs on one thread, fed by a queue that mutex_ guards. Enqueue starts the thread when
 * needed, Loop takes jobs from the front, and Stop raises both flags and joins once the queue is
 * empty.
 */
#include "engine/services/BackgroundWorker.h"

#include <utility>

namespace sl {

BackgroundWorker::~BackgroundWorker() { Stop(); }

void BackgroundWorker::Enqueue(Job job) {
  if (!job) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopped_.load()) {
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
      wake_.notify_one();
      return;
    }
  }
  job(cancelled_);
}

void BackgroundWorker::Stop() {
  {
    // Changed under the lock so Loop cannot miss the wake-up between its check and its wait.
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_.load()) return;
    stopped_ = true;
    cancelled_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundWorker::Restart() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_.joinable() && stopped_.load()) thread_.join();
  stopped_ = false;
  cancelled_ = false;
}

void BackgroundWorker::Loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopped_.load() || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopped and drained
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run without the lock, so a job may call Enqueue.
    job(cancelled_);
  }
}

}  // namespace sl
