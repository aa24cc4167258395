#pragma once
// An asynchronous scene load: progress rises to 0.9 and holds there until activation is allowed.

namespace sl {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // Once done: the scene did not load (its builder or the content loader reported failure, or
  // it is not in the build list). The failed scene is active, with whatever it got.
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;
  int priority = 0;

 private:
  friend class World;
  float progress_ = 0.0f;
  float elapsed_ = 0.0f;  // unscaled seconds spent loading
  bool done_ = false;
  bool failed_ = false;
  bool activating_ = false;
};

}  // namespace sl
