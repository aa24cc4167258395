#pragma once
// The game clock. Only the Application advances it; the game sets timeScale.
// Headless runs use a fixed frame time, so every run is reproducible.

namespace sl {

struct Time {
  static inline float time = 0.0f;               // scaled seconds since start
  static inline float deltaTime = 0.0f;          // scaled seconds of this frame (the fixed step inside FixedUpdate)
  static inline float unscaledTime = 0.0f;       // seconds since start, ignoring timeScale
  static inline float unscaledDeltaTime = 0.0f;  // seconds of this frame, ignoring timeScale
  static inline float fixedDeltaTime = 0.02f;    // seconds of one physics step
  static inline float fixedTime = 0.0f;          // scaled time of the last fixed step
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // cap on the scaled time one frame may advance
  static inline float timeScale = 1.0f;          // 0 freezes scaled time, fixed steps, delayed calls and sequences
  static inline float realtimeSinceStartup = 0.0f;
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;
  static inline double timeAsDouble = 0.0;

  // Back to the state of a fresh run.
  static void Reset();
};

}  // namespace sl
