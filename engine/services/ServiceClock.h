#pragma once
// Time as the services count it, which goes on while the game is paused: the fixed frame time
// per frame in headless runs (so they stay reproducible), wall-clock time otherwise.
#include <chrono>

namespace sl {

class ServiceClock {
 public:
  // Seconds since the previous call (the frame time on the first). [Units: s] [Limit: 0..0.25 windowed]
  float Step();

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace sl
