#pragma once
// The boundary between the engine's left-handed space and Recast's right-handed one: Z flips.
#include "engine/math/Vector3.h"

namespace sl {

struct NavMeshSpace {
  static void ToRecast(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
  }
  static Vector3 FromRecast(const float* v) { return {v[0], v[1], -v[2]}; }
};

}  // namespace sl
