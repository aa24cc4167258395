#pragma once
// A path over the navigation mesh as the corners an agent walks through.
#include <vector>

#include "engine/math/Vector3.h"

namespace sl {

enum class NavMeshPathStatus {
  PathComplete,  // reaches the target
  PathPartial,   // ends at the reachable point nearest to the target
  PathInvalid,   // no path
};

class NavMeshPath {
 public:
  std::vector<Vector3> corners;  // start first, end last; empty when invalid
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  // Sum of the corner-to-corner lengths [Units: world].
  float Length() const {
    float s = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) s += Vector3::Distance(corners[i - 1], corners[i]);
    return s;
  }
};

}  // namespace sl
