/*
 * Implements a task as a handle to shared state, so every copy sees the same outcome. Producers
 * finish it through one function that lets only the first outcome in. Continuations added earlier
 * wait in the state and are posted at that moment; later ones are posted straight away.
 */
#include "engine/services/Task.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Application.h"

namespace sl {

// The mutex guards the status, result, error and continuation list. The poster is set at creation,
// before the state is shared.
struct Task::State {
  std::mutex mutex;
  std::condition_variable finished;
  TaskStatus status = TaskStatus::Running;
  bool result = false;
  std::string error;
  Poster poster;
  std::vector<Continuation> continuations;
};

namespace {

Task::Poster ApplicationPoster() {
  return [](std::function<void()> fn) {
    // Without an Application the function is dropped, so the continuation does not run.
    if (Application::exists()) Application::instance().Post(std::move(fn));
  };
}

}  // namespace

Task::Task() : state_(std::make_shared<State>()) {
  state_->status = TaskStatus::Canceled;
  state_->error = "empty task";
  state_->poster = ApplicationPoster();
}

Task Task::Create(Poster mainThread) {
  auto state = std::make_shared<State>();
  state->poster = mainThread ? std::move(mainThread) : ApplicationPoster();
  return Task(std::move(state));
}

Task Task::FromResult(bool result, Poster mainThread) {
  Task t = Create(std::move(mainThread));
  t.SetResult(result);
  return t;
}

Task Task::FromError(std::string error, Poster mainThread) {
  Task t = Create(std::move(mainThread));
  t.SetFaulted(std::move(error));
  return t;
}

TaskStatus Task::status() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->status;
}

bool Task::isCompleted() const { return status() != TaskStatus::Running; }
bool Task::isCompletedSuccessfully() const { return status() == TaskStatus::RanToCompletion; }
bool Task::isFaulted() const { return status() == TaskStatus::Faulted; }
bool Task::isCanceled() const { return status() == TaskStatus::Canceled; }

std::string Task::error() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->error;
}

bool Task::result() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->status == TaskStatus::RanToCompletion && state_->result;
}

void Task::ContinueWithOnMainThread(Continuation fn) const {
  if (!fn) return;
  Poster poster;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Checking the status and queueing under one lock means a continuation is either seen by
    // Finish or posted here, never lost between the two.
    if (state_->status == TaskStatus::Running) {
      state_->continuations.push_back(std::move(fn));
      return;
    }
    poster = state_->poster;
  }
  // The copied handle keeps the state alive until the posted function has run.
  Task self(state_);
  poster([self, fn = std::move(fn)]() { fn(self); });
}

bool Task::Wait(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // Returns at once if already finished. A true result does not mean the continuations have run,
  // since they are only posted.
  return state_->finished.wait_for(lock, timeout, [this] { return state_->status != TaskStatus::Running; });
}

bool Task::SetResult(bool result) const { return Finish(TaskStatus::RanToCompletion, result, {}); }
bool Task::SetFaulted(std::string error) const { return Finish(TaskStatus::Faulted, false, std::move(error)); }
bool Task::SetCanceled(std::string reason) const { return Finish(TaskStatus::Canceled, false, std::move(reason)); }

bool Task::Finish(TaskStatus status, bool result, std::string error) const {
  std::vector<Continuation> continuations;
  Poster poster;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->status != TaskStatus::Running) return false;
    state_->status = status;
    state_->result = result;
    state_->error = std::move(error);
    // Taking the list out under the lock gives each continuation exactly one post, made after
    // unlocking: a poster that ran its function inline would deadlock on this non-recursive mutex
    // when the continuation read the status.
    continuations.swap(state_->continuations);
    poster = state_->poster;
  }
  state_->finished.notify_all();
  Task self(state_);
  for (auto& fn : continuations) poster([self, fn = std::move(fn)]() { fn(self); });
  return true;
}

}  // namespace sl
