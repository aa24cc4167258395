#pragma once
// The outcome of work that finishes later, often on another thread: running, then completed,
// faulted (with an error text) or cancelled. Continuations never run on the finishing thread;
// they are handed to the main thread through the poster the task was created with.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace sl {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

class Task {
 public:
  // Hands a function to the main thread; must be safe to call from any thread.
  using Poster = std::function<void(std::function<void()>)>;
  using Continuation = std::function<void(const Task&)>;

  // A cancelled task that never ran; continuations go to the running Application.
  Task();
  // A running task whose continuations go through mainThread.
  static Task Create(Poster mainThread);
  // Finished tasks, for work done at once.
  static Task FromResult(bool result, Poster mainThread);
  static Task FromError(std::string error, Poster mainThread);

  TaskStatus status() const;
  // True once finished in any way (completed, faulted or cancelled).
  bool isCompleted() const;
  bool isCompletedSuccessfully() const;
  bool isFaulted() const;
  bool isCanceled() const;
  // Why the task faulted or was cancelled; empty otherwise.
  std::string error() const;
  // The yielded value of a completed task (Activate: whether values changed); false otherwise.
  bool result() const;

  // Runs fn with this task on the main thread at the next drain after the task finishes (at once
  // queued if it already has). Safe from any thread.
  void ContinueWithOnMainThread(Continuation fn) const;
  // Blocks until the task finishes or the timeout passes; true when finished. For tools and tests.
  bool Wait(std::chrono::milliseconds timeout) const;

  // Producer side: the first finishing call wins; later ones return false.
  bool SetResult(bool result = true) const;
  bool SetFaulted(std::string error) const;
  bool SetCanceled(std::string reason = "cancelled") const;

 private:
  struct State;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
  bool Finish(TaskStatus status, bool result, std::string error) const;

  std::shared_ptr<State> state_;
};

}  // namespace sl
