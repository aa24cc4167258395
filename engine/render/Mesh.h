#pragma once
// Triangle geometry shared by renderers: vertices (position, normal, uv) and indices.
// Front faces wind clockwise seen from outside, so Cross(b - a, c - a) points outward.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

namespace sl {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  const Bounds& bounds() const { return bounds_; }
  // Call after editing vertices or indices: refreshes the bounds and re-uploads on next draw.
  void MarkChanged();
  unsigned version() const { return version_; }

  // Gives each triangle its own three vertices with the face normal (the flat, low-poly look).
  void Flatten();
  // Adds a triangle; the face normal of a flattened mesh comes from this winding.
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
  // Adds a quad a-b-c-d (clockwise seen from its front) as two triangles with uvs over it.
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

  // The backend's buffers for this mesh; managed by the renderer.
  mutable std::shared_ptr<void> gpu;

 private:
  Bounds bounds_;
  unsigned version_ = 1;
};

}  // namespace sl
