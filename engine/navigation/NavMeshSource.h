#pragma once
// Level geometry that navigation meshes are built from: a box or a triangle mesh in this
// object's space, with the area its surfaces get. Boxes of the not-walkable area still block.
#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSource.h"

namespace sl {

class NavMeshSource : public Component {
  SL_OBJECT(NavMeshSource, Component)

 public:
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;

  NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
  Vector3 center;                // box centre in this object's space
  Vector3 size = Vector3::one;   // box size in this object's space [Limit: >= 0]
  int area = kWalkable;          // 0 walkable, 1 not walkable, 2..15 other walkable areas
  std::vector<Vector3> vertices;  // mesh points in this object's space
  std::vector<int> indices;      // mesh triangles, 3 per triangle, Cross(b - a, c - a) pointing out

  // Makes this a triangle mesh source.
  void SetMesh(std::vector<Vector3> points, std::vector<int> triangles);
  // The builder's view of this source at the object's current pose.
  NavMeshBuildSource ToBuildSource() const;
};

}  // namespace sl
