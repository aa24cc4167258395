#pragma once
// A triangle mesh collider for static level geometry: vertices and triangle indices in the
// object's local space, scaled by the transform. It never moves a rigidbody's mass; under a
// rigidbody it still behaves as static geometry that follows its transform.
#include <vector>

#include "engine/physics/Collider.h"

namespace sl {

class MeshCollider final : public Collider {
  SL_OBJECT(MeshCollider, Collider)

 public:
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Three indices per triangle into vertices [Limit: size a multiple of 3, each < vertex count].
  const std::vector<int>& indices() const { return indices_; }
  // Replaces the mesh; triangles with an index out of range are dropped.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  ColliderShape shape() const override { return ColliderShape::Mesh; }

 private:
  friend class PhysicsWorld;
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
};

}  // namespace sl
