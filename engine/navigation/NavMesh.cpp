/*
 * Forwards each world-space query to the meshes registered with the navigation service and answers
 * false when there is no service. Point sampling asks every mesh and keeps the closest hit; path
 * and ray queries go to the single mesh found near the source, so neither crosses from one mesh to
 * another.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"

namespace sl {

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  NavigationSystem* nav = NavigationSystem::Get();
  if (!nav) return false;
  for (const NavMeshData* d : nav->meshes()) {
    NavMeshHit h;
    // The comparison is strict, so of two equally near hits the earlier mesh's stays.
    if (d->SamplePosition(sourcePosition, maxDistance, areaMask, h) && h.distance < hit.distance) hit = h;
  }
  return hit.hit;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path, int areaMask) {
  path.ClearCorners();
  NavigationSystem* nav = NavigationSystem::Get();
  if (!nav) return false;
  const NavMeshData* d = nav->MeshNear(source, NavMeshData::kNearExtents, areaMask);
  return d && d->CalculatePath(source, target, areaMask, path);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  NavigationSystem* nav = NavigationSystem::Get();
  if (!nav) return false;
  const NavMeshData* d = nav->MeshNear(source, NavMeshData::kNearExtents, areaMask);
  return d && d->Raycast(source, target, areaMask, hit);
}

}  // namespace sl
