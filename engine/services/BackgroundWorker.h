#pragma once
// One worker thread that runs jobs in the order given. Stopping raises the cancel flag that
// every job receives, lets queued jobs run (so they can report themselves cancelled) and joins.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sl {

class BackgroundWorker {
 public:
  // A job; it should return soon once cancelled reads true.
  using Job = std::function<void(const std::atomic<bool>& cancelled)>;

  BackgroundWorker() = default;
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Queues a job; the thread starts with the first one. After Stop, jobs run at once on the
  // calling thread with the cancel flag raised.
  void Enqueue(Job job);
  // Raises the cancel flag, runs what is queued and joins the thread. Safe to call twice.
  void Stop();
  // Lowers the cancel flag again after Stop, so new jobs run normally.
  void Restart();
  bool stopped() const { return stopped_.load(); }

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::thread thread_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> stopped_{false};
};

}  // namespace sl
