/*
 * Edits triangle meshes on the CPU and keeps their bounds and version in step with the vertex
 * data. AddTriangle and AddQuad only append to vertices and indices, so the caller runs
 * MarkChanged once after the last of them. Flatten rebuilds both arrays and calls MarkChanged
 * itself.
 */
#include "engine/render/Mesh.h"

namespace sl {

void Mesh::MarkChanged() {
  ++version_;
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices[0].position, mx = mn;
  for (const MeshVertex& v : vertices) {
    mn = Vector3::Min(mn, v.position);
    mx = Vector3::Max(mx, v.position);
  }
  bounds_.SetMinMax(mn, mx);
}

void Mesh::Flatten() {
  std::vector<MeshVertex> flat;
  std::vector<uint32_t> idx;
  flat.reserve(indices.size());
  idx.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    MeshVertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position).normalized();
    if (n.sqrMagnitude() == 0.0f) continue;  // degenerate (a pole of a sphere)
    a.normal = b.normal = c.normal = n;
    for (const MeshVertex& v : {a, b, c}) {
      // Corners are not shared here, so each index equals its vertex's position in flat: 0, 1, 2,
      // then 3, 4, 5.
      idx.push_back(static_cast<uint32_t>(flat.size()));
      flat.push_back(v);
    }
  }
  vertices = std::move(flat);
  indices = std::move(idx);
  MarkChanged();
}

void Mesh::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({a, n, {0, 0}});
  vertices.push_back({b, n, {0, 1}});
  vertices.push_back({c, n, {1, 0}});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({a, n, {0, 0}});
  vertices.push_back({b, n, {0, 1}});
  vertices.push_back({c, n, {1, 1}});
  vertices.push_back({d, n, {1, 0}});
  // The second triangle reuses corners a and c, giving four vertices for two triangles. The normal
  // comes from a, b and c alone, so d must lie in their plane.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace sl
