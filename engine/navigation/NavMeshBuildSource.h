#pragma once
// One piece of level geometry handed to the navigation mesh builder: a box or a triangle mesh,
// with the area its surfaces get. Components and other rooms turn their shapes into these.
#include <span>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace sl {

class GameObject;

enum class NavMeshBuildSourceShape { Box, Mesh };

struct NavMeshBuildSource {
  NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
  Matrix4x4 transform;              // shape space to world space
  Vector3 size = Vector3::one;      // box: full size in shape space, centred on its origin
  std::span<const Vector3> vertices;  // mesh: shape-space points, valid for the build call
  std::span<const int> indices;     // mesh: 3 per triangle, Cross(b - a, c - a) pointing out
  int area = 0;                     // 0 walkable, 1 not walkable (still blocks), 2..15 other walkable areas
  GameObject* owner = nullptr;      // for layer, children and volume filters; may be null

  // The world-space box around the shape.
  Bounds WorldBounds() const;
};

}  // namespace sl
