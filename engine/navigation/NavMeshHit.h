#pragma once
// The result of a navigation mesh query: a point on the mesh, or none.
#include "engine/math/Vector3.h"

namespace sl {

struct NavMeshHit {
  Vector3 position = Vector3::positiveInfinity;  // the point on the mesh (unknown when nothing was hit)
  Vector3 normal = Vector3::zero;                // up for samples; the wall's outward normal for ray casts
  float distance = Mathf::Infinity;              // from the query point to position [Units: world]
  int mask = 0;                                  // area mask of the polygon at position (1 << area)
  bool hit = false;
};

}  // namespace sl
