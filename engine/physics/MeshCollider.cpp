/*
 * Takes in a triangle mesh, keeps the usable triangles and reports the new shape to the world.
 */
#include "engine/physics/MeshCollider.h"

namespace sl {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Field("vertices", &MeshCollider::vertices_);
  t.Field("indices", &MeshCollider::indices_);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_.clear();
  const int n = static_cast<int>(vertices_.size());
  // With 4 vertices, triangle (0, 2, 4) is dropped whole; one or two indices left at the end are
  // ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    indices_.insert(indices_.end(), {a, b, c});
  }
  ShapeChanged();
}

}  // namespace sl
