#pragma once
// Queries on the built navigation meshes, in world space. With several surfaces the mesh
// nearest to the query point answers.
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

namespace sl {

class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  static constexpr int kWalkableArea = 0;
  static constexpr int kNotWalkableArea = 1;

  // The point of the mesh nearest to sourcePosition, if one lies within maxDistance [Units: world].
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
  // A path from the mesh point near source to the one near target; a partial path when target
  // cannot be reached. False (path invalid) when source is off the mesh.
  static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path,
                            int areaMask = AllAreas);
  // Walks the mesh surface from source towards target; true with the stop point when an edge
  // blocks the way.
  static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask = AllAreas);
  // The mesh area mask bit of a named area: 1 << area.
  static int GetAreaMask(int area) { return 1 << area; }
};

}  // namespace sl
