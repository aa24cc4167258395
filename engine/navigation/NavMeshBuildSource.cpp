/*
 * Finds the world box around a shape by moving its eight box corners or its mesh vertices to world
 * space; a mesh without vertices gives the default box.
 */
#include "engine/navigation/NavMeshBuildSource.h"

namespace sl {

Bounds NavMeshBuildSource::WorldBounds() const {
  Bounds b;
  bool first = true;
  auto add = [&](const Vector3& local) {
    Vector3 w = transform.MultiplyPoint3x4(local);
    if (first) {
      // Starting from the first point keeps the world origin out.
      b = Bounds(w, Vector3::zero);
      first = false;
    } else {
      b.Encapsulate(w);
    }
  };
  if (shape == NavMeshBuildSourceShape::Box) {
    Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) add({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  } else {
    for (const Vector3& v : vertices) add(v);
  }
  return b;
}

}  // namespace sl
