/*
 * Puts every clock field back to its header default, including values the game may change such as
 * timeScale.
 */
#include "engine/core/Time.h"

namespace sl {

void Time::Reset() {
  time = 0.0f;
  deltaTime = 0.0f;
  unscaledTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  fixedDeltaTime = 0.02f;
  fixedTime = 0.0f;
  maximumDeltaTime = 1.0f / 3.0f;
  timeScale = 1.0f;
  realtimeSinceStartup = 0.0f;
  frameCount = 0;
  inFixedTimeStep = false;
  timeAsDouble = 0.0;
}

}  // namespace sl
