/*
 * Measures the time between calls, substituting the configured frame time in headless runs and on
 * the first call.
 */
#include "engine/services/ServiceClock.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace sl {

float ServiceClock::Step() {
  if (!Application::exists()) return 0.0f;
  Application& app = Application::instance();
  auto now = std::chrono::steady_clock::now();
  float dt = app.config().frameTime;
  // Caps long stalls: a 3 s gap counts as 0.25 s.
  if (!app.headless() && started_) dt = std::min(std::chrono::duration<float>(now - last_).count(), 0.25f);
  last_ = now;
  started_ = true;
  return dt;
}

}  // namespace sl
