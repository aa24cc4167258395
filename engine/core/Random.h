#pragma once
// The run's one seedable random generator (--seed), so headless runs are reproducible.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace sl {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform integer in [a, b); a when b <= a.
  static int Range(int a, int b);
  // Uniform float in [a, b], both ends included.
  static float Range(float a, float b);
  // Uniform float in [0, 1], both ends included.
  static float value();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  static Quaternion rotation();
  // The next raw 32 bits.
  static uint32_t NextU32();
};

}  // namespace sl
