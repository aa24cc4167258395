#pragma once
// One built navigation mesh and the queries on it, in engine space. Built by NavMeshBuilder,
// owned by a NavMeshSurface. The Detour objects are only forward-declared here.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace sl {

using NavMeshPolyRef = uint32_t;

class NavMeshData {
 public:
  // Search box half size for points that stand on the mesh (agents, path starts) [Units: world].
  static constexpr Vector3 kNearExtents{2.0f, 4.0f, 2.0f};
  // Search box half size tried next for path targets off the mesh [Units: world].
  static constexpr Vector3 kFarExtents{16.0f, 32.0f, 16.0f};
  // Most polygons a path can cross.
  static constexpr int kMaxPathPolys = 1024;

  // Takes ownership of mesh.
  NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, const Bounds& bounds);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  dtNavMesh* mesh() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  // The box the mesh was built in (world space).
  const Bounds& bounds() const { return bounds_; }
  int tileCount() const;
  int polygonCount() const;

  // The polygon nearest to p within p ± halfExtents whose area is in areaMask; 0 when none.
  NavMeshPolyRef FindNearestPoly(const Vector3& p, const Vector3& halfExtents, int areaMask,
                                 Vector3* nearest = nullptr) const;
  // As FindNearestPoly with kNearExtents, then kFarExtents.
  NavMeshPolyRef FindNearestPolyWide(const Vector3& p, int areaMask, Vector3* nearest = nullptr) const;
  // The point of the mesh nearest to p, if one lies within maxDistance [Units: world].
  bool SamplePosition(const Vector3& p, float maxDistance, int areaMask, NavMeshHit& hit) const;
  // Polygons from the mesh point near `from` towards the one near `to`. start and end receive
  // the points on the mesh; status is partial when `to` cannot be reached. False when `from`
  // is off the mesh or no target polygon is found.
  bool PlanPath(const Vector3& from, const Vector3& to, int areaMask, std::vector<NavMeshPolyRef>& polys,
                Vector3& start, Vector3& end, NavMeshPathStatus& status) const;
  bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;
  // Detour's own query sequence on this mesh, for comparison in benchmarks: the nearest
  // polygons within kNearExtents, an A* polygon path and the straight path, with none of
  // CalculatePath's extras (straight-line shortcut, wider target search, partial-path handling).
  bool CalculatePathBaseline(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;
  // Walks the mesh surface from `from` towards `to`; true (with the stop point and the wall's
  // normal) when an edge blocks the way, false when `to` is reached or `from` is off the mesh.
  bool Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit) const;

 private:
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  NavMeshBuildSettings settings_;
  Bounds bounds_;
  mutable std::vector<NavMeshPolyRef> scratch_;  // polygon buffer of CalculatePath
};

}  // namespace sl
