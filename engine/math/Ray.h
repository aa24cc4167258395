#pragma once
// A half line from an origin along a unit direction.
#include "engine/math/Vector3.h"

namespace sl {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;  // always unit length

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sl
