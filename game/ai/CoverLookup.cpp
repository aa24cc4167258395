/*
 * Works in two stages that share state. Setup turns the cover objects into three parallel lists,
 * in which one index means the same object, and must run before spots are requested. Each request
 * then goes through FilterSpots, which drops the spots that are out of range, reached past the
 * player or not shielded, and leaves the rest in filteredSpots keyed by squared distance.
 * GetBestCoverSpot picks the nearest from that map, so the map describes the latest request alone.
 */
#include "game/ai/CoverLookup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/StateController.h"

namespace sl::game {

void CoverLookup::Reflect(TypeBuilder<CoverLookup>& t) {
  t.Field("covers", &CoverLookup::covers).Field("coverHashCodes", &CoverLookup::coverHashCodes);
}

// Clearing all three lists first lets a second scan replace the first instead of doubling it. The
// pushes must stay together, or the indices drift apart.
void CoverLookup::Setup(LayerMask coverMask) {
  scanned = true;
  allCoverSpots.clear();
  covers.clear();
  coverHashCodes.clear();
  for (GameObject* go : GetObjectsInLayerMask(coverMask)) {
    covers.emplace_back(go);
    allCoverSpots.push_back(GetSpots(go, coverMask));
    coverHashCodes.push_back(go->GetHashCode());
  }
}

std::vector<GameObject*> CoverLookup::GetObjectsInLayerMask(LayerMask layerMask) {
  std::vector<GameObject*> out;
  for (GameObject* go : AllGameObjects())
    if (go->activeInHierarchy() && layerMask.Contains(go->layer())) out.push_back(go);
  return out;
}

// With c at the origin, fwd (0,0,2) and side (1,0,0), the first point is (1,0,1.5) and the second
// (0.75,0,2): both lie on the footprint's edge, a little to either side of one corner.
std::vector<Vector3> CoverLookup::CandidatePoints(const Vector3& c, const Vector3& fwd, const Vector3& side) {
  return {c + side + fwd * 0.75f, c + fwd + side * 0.75f, c + fwd,         c + fwd - side * 0.75f,
          c - side + fwd * 0.75f, c + side,               c + side - fwd * 0.75f, c - fwd + side * 0.75f,
          c - fwd,                c - fwd - side * 0.75f, c - side - fwd * 0.75f, c - side};
}

std::vector<Vector3> CoverLookup::GetSpots(GameObject* go, LayerMask obstacleMask) {
  std::vector<Vector3> ls;
  Transform* t = go->transform();
  MeshCollider* mesh = go->GetComponent<MeshCollider>();
  const Vector3 scale = t->localScale();
  for (Collider* col : go->GetComponents<Collider>()) {
    Bounds b = col->bounds();
    Vector3 center = b.center, extents = b.extents;
    // The full height of the bounds. The candidates lie at the height of the centre, so a box 2
    // high has its floor 1 below them, well within the range of 2.
    float range = 2.0f * extents.y;
    // Half the local scale is the half size of a unit shape: a cube scaled to 4 along z gives a
    // fwd of length 2.
    Vector3 fwd = t->forward() * (scale.z / 2.0f);
    Vector3 side = t->right() * (scale.x / 2.0f);
    // A scale of exactly one says nothing about the size of the shape, so the bounds supply it
    // instead.
    if (!mesh && scale.Exactly(Vector3::one)) {
      fwd = t->forward() * extents.z;
      side = t->right() * extents.x;
    }
    if (mesh) {
      Bounds mb = mesh->bounds();
      // The sum is never shorter than the half diagonal of the mesh bounds: extents 3 and 4 give 7
      // against 5. The rays below thus start outside the mesh and run back towards the centre to
      // find its real surface; a miss keeps the vector from the scale.
      float reach = mb.extents.z + mb.extents.x;
      RaycastHit hit;
      if (Physics::Raycast(center + t->forward() * reach, -t->forward(), hit, reach, obstacleMask))
        fwd = hit.point - center;
      if (Physics::Raycast(center + t->right() * reach, -t->right(), hit, reach, obstacleMask))
        side = hit.point - center;
    }
    for (const Vector3& p : CandidatePoints(center, fwd, side)) ProcessPoint(ls, p, range);
  }
  return ls;
}

void CoverLookup::ProcessPoint(std::vector<Vector3>& ls, const Vector3& naivePoint, float range) {
  NavMeshHit hit;
  // A candidate with no navigation mesh in range is dropped, so a collider can yield fewer than
  // twelve spots, or none.
  if (NavMesh::SamplePosition(naivePoint, hit, range, NavMesh::AllAreas)) ls.push_back(hit.position);
}

std::pair<int, float> CoverLookup::FilterSpots(StateController* controller) {
  // Without stats the mask is empty, no ray can hit, and the result is -1.
  LayerMask mask = controller->generalStats ? controller->generalStats->coverMask : LayerMask(0);
  return FilterSpots(controller->transform()->position(), controller->personalTarget, controller->viewRadius,
                     controller->viewAngle, controller->coverHash, mask);
}

std::pair<int, float> CoverLookup::FilterSpots(const Vector3& soldier, const Vector3& target, float viewRadius,
                                               float viewAngle, int lastCover, LayerMask coverMask) {
  filteredSpots.clear();
  float best = Mathf::Infinity;
  int bestId = -1;
  for (size_t i = 0; i < covers.size(); ++i) {
    GameObject* cover = covers[i].get();
    // Skips objects destroyed or switched off since the scan, and the cover last used, so that the
    // soldier changes place.
    if (!cover || !cover->activeSelf() || coverHashCodes[i] == lastCover) continue;
    Collider* own = cover->GetComponent<Collider>();
    for (const Vector3& s : allCoverSpots[i]) {
      Vector3 toTarget = target - s;
      float d = (s - soldier).sqrMagnitude();
      // An unknown target is infinitely far, and fails here.
      const float toTarget2 = toTarget.sqrMagnitude();
      // The radius is measured from the spot to the player, not from the soldier. The negated
      // comparison also rejects a NaN.
      if (!(toTarget2 <= viewRadius * viewRadius)) continue;
      // The cheap tests first: the ray is the cost of a spot.
      if (filteredSpots.count(d) || TargetInPath(soldier, s, target, viewAngle * 0.25f)) continue;
      // The cover must stand between the spot and the player: the ray ends at the player.
      RaycastHit hit;
      // A hit on another object's collider does not count, even if it hides the spot, because the
      // returned identity must name the cover that does the shielding.
      if (!Physics::Raycast(s, toTarget, hit, std::sqrt(toTarget2), coverMask) || hit.collider != own) continue;
      filteredSpots.emplace(d, s);
      if (d < best) {
        best = d;
        bestId = coverHashCodes[i];
      }
    }
  }
  return {bestId, best};
}

std::pair<int, Vector3> CoverLookup::GetBestCoverSpot(StateController* controller) {
  auto [id, best] = FilterSpots(controller);
  // With no spots, best is infinity, and indexing the map with it would insert a bogus entry.
  // Otherwise best is the very key that was stored, so the lookup finds it exactly.
  if (filteredSpots.empty()) return {-1, Vector3::positiveInfinity};
  return {id, filteredSpots[best]};
}

std::pair<int, Vector3> CoverLookup::GetBestCoverSpot(const Vector3& soldier, const Vector3& target, float viewRadius,
                                                      float viewAngle, int lastCover, LayerMask coverMask) {
  auto [id, best] = FilterSpots(soldier, target, viewRadius, viewAngle, lastCover, coverMask);
  if (filteredSpots.empty()) return {-1, Vector3::positiveInfinity};
  return {id, filteredSpots[best]};
}

bool CoverLookup::TargetInPath(const Vector3& origin, const Vector3& spot, const Vector3& target, float angle) {
  Vector3 toTarget = target - origin, toSpot = spot - origin;
  float a = Vector3::Angle(toTarget, toSpot);
  // For a spot 10 away and an angle of 30, a target 6 away and 20 degrees off is in the path; at
  // 12 away it is beyond the spot and is not.
  return a <= angle && toTarget.sqrMagnitude() <= toSpot.sqrMagnitude();
}

}  // namespace sl::game
