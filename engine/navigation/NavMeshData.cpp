/*
 * Answers nearest-point, path and raycast queries on a tiled Detour mesh, converting positions to
 * Recast space on the way in and back on the way out. A query first snaps its world points to
 * polygons, and the resulting references drive the Detour call; reference 0 means nothing was
 * found. CalculatePath lets PlanPath choose the polygon corridor, then pulls it straight into
 * corners. The query object and the scratch buffer are shared by calls on one instance, so those
 * calls must not overlap across threads.
 */
#include "engine/navigation/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>

#include "engine/navigation/NavMeshSpace.h"

namespace sl {

// PlanPath hands Detour a NavMeshPolyRef array cast to dtPolyRef, so the element sizes must match;
// a Detour build with 64-bit references stops here.
static_assert(sizeof(NavMeshPolyRef) == sizeof(dtPolyRef));

namespace {

// Size of the A* node pool. A search that exhausts it ends with a partial result.
constexpr int kQueryNodes = 4096;
constexpr int kMaxCorners = 256;

// Detour polygon flags are 16 bits wide, so higher mask bits are dropped: -1 becomes 0xffff. A
// polygon passes when it shares at least one flag with the mask.
dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter f;
  f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  f.setExcludeFlags(0);
  return f;
}

// Collects the polygon whose surface lies nearest to a point in full 3D distance.
class NearestInSphere final : public dtPolyQuery {
 public:
  NearestInSphere(const dtNavMeshQuery* q, const float* p) : query_(q) { dtVcopy(p_, p); }
  // Detour may deliver the polygons in several batches, so the best result is kept in members
  // between calls. Distances stay squared, and on a tie the first polygon wins.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float c[3];
      if (dtStatusFailed(query_->closestPointOnPoly(refs[i], p_, c, nullptr))) continue;
      float d = dtVdistSqr(c, p_);
      if (d < best) {
        best = d;
        ref = refs[i];
        dtVcopy(point, c);
      }
    }
  }
  float best = FLT_MAX;
  dtPolyRef ref = 0;
  float point[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery* query_;
  float p_[3];
};

}  // namespace

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, const Bounds& bounds)
    : mesh_(mesh), settings_(settings), bounds_(bounds) {
  query_ = dtAllocNavMeshQuery();
  query_->init(mesh_, kQueryNodes);
}

NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMeshData::tileCount() const {
  int n = 0;
  // The const pointer selects Detour's public getTile overload; the non-const one is private.
  // Slots without a header hold no tile.
  const dtNavMesh* m = mesh_;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
  return n;
}

int NavMeshData::polygonCount() const {
  int n = 0;
  const dtNavMesh* m = mesh_;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

NavMeshPolyRef NavMeshData::FindNearestPoly(const Vector3& p, const Vector3& halfExtents, int areaMask,
                                            Vector3* nearest) const {
  float c[3], ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z}, out[3];
  NavMeshSpace::ToRecast(p, c);
  dtQueryFilter f = FilterFor(areaMask);
  dtPolyRef ref = 0;
  // Detour reports success even when the box holds no matching polygon, so the reference is tested
  // too. The caller's nearest is written only after a find.
  if (dtStatusFailed(query_->findNearestPoly(c, ext, &f, &ref, out)) || !ref) return 0;
  if (nearest) *nearest = NavMeshSpace::FromRecast(out);
  return ref;
}

NavMeshPolyRef NavMeshData::FindNearestPolyWide(const Vector3& p, int areaMask, Vector3* nearest) const {
  if (NavMeshPolyRef r = FindNearestPoly(p, kNearExtents, areaMask, nearest)) return r;
  return FindNearestPoly(p, kFarExtents, areaMask, nearest);
}

bool NavMeshData::SamplePosition(const Vector3& p, float maxDistance, int areaMask, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  // Written as a negated comparison so that a NaN distance is rejected as well; an infinite one
  // passes and is clipped below.
  if (!(maxDistance >= 0.0f) || p.IsInfinite() || std::isnan(p.x + p.y + p.z)) return false;
  // The search box, clipped to the mesh so that a huge distance stays cheap.
  Vector3 lo = Vector3::Max(p - Vector3::one * maxDistance, bounds_.min() - Vector3::one);
  Vector3 hi = Vector3::Min(p + Vector3::one * maxDistance, bounds_.max() + Vector3::one);
  // Inverted when p lies farther than maxDistance outside the padded bounds. Otherwise, for bounds
  // 0 to 50 on an axis, p at 10 and distance 1000, the box runs from -1 to 51: centre 25, half
  // size 26.
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
  float c[3], ext[3] = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f}, pp[3];
  NavMeshSpace::ToRecast((lo + hi) * 0.5f, c);
  NavMeshSpace::ToRecast(p, pp);
  dtQueryFilter f = FilterFor(areaMask);
  NearestInSphere q(query_, pp);
  query_->queryPolygons(c, ext, &f, &q);
  // The box reaches past the sphere at its corners: with maxDistance 2, a point offset by (2, 2,
  // 0) has squared distance 8, above 4, and is refused.
  if (!q.ref || q.best > maxDistance * maxDistance) return false;
  const dtPoly* poly = nullptr;
  const dtMeshTile* tile = nullptr;
  mesh_->getTileAndPolyByRefUnsafe(q.ref, &tile, &poly);
  hit.position = NavMeshSpace::FromRecast(q.point);
  // A fixed up vector, not the slope of the polygon found.
  hit.normal = Vector3::up;
  hit.distance = Mathf::Sqrt(q.best);
  // The area index becomes a single bit, so area 3 gives 8.
  hit.mask = 1 << poly->getArea();
  hit.hit = true;
  return true;
}

bool NavMeshData::PlanPath(const Vector3& from, const Vector3& to, int areaMask, std::vector<NavMeshPolyRef>& polys,
                           Vector3& start, Vector3& end, NavMeshPathStatus& status) const {
  polys.clear();
  status = NavMeshPathStatus::PathInvalid;
  // The start gets only the near box, while the target may fall back to the far one.
  dtPolyRef startRef = FindNearestPoly(from, kNearExtents, areaMask, &start);
  if (!startRef) return false;
  dtPolyRef endRef = FindNearestPolyWide(to, areaMask, &end);
  if (!endRef) return false;
  float s[3], e[3];
  NavMeshSpace::ToRecast(start, s);
  NavMeshSpace::ToRecast(end, e);
  dtQueryFilter f = FilterFor(areaMask);
  if (polys.capacity() < kMaxPathPolys) polys.reserve(kMaxPathPolys);
  // Grown to full size so Detour can write into it, then trimmed to the count actually found.
  polys.resize(kMaxPathPolys);
  dtPolyRef* buf = reinterpret_cast<dtPolyRef*>(polys.data());
  int n = 0;
  // A clear straight line is the shortest path; walking it is far cheaper than a search.
  dtRaycastHit rh{};
  rh.path = buf;
  rh.maxPath = kMaxPathPolys;
  dtStatus st = query_->raycast(startRef, s, e, &f, 0, &rh);
  // Detour's raycast ignores height, so it can finish on another floor above or below the target.
  // The shortcut therefore counts only if the last polygon is endRef and the list was not cut off.
  if (dtStatusSucceed(st) && !dtStatusDetail(st, DT_BUFFER_TOO_SMALL) && rh.t == FLT_MAX && rh.pathCount > 0 &&
      buf[rh.pathCount - 1] == endRef) {
    n = rh.pathCount;
  } else {
    st = query_->findPath(startRef, endRef, s, e, &f, buf, &n, kMaxPathPolys);
  }
  polys.resize(static_cast<size_t>(n));
  if (dtStatusFailed(st) || n == 0) {
    polys.clear();
    return false;
  }
  // A corridor longer than kMaxPathPolys keeps its beginning, so it also ends short of endRef and
  // counts as partial.
  bool partial = polys.back() != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
  if (polys.back() != endRef) {
    // The target is out of reach: aim for the nearest point of the last polygon reached.
    float c[3];
    query_->closestPointOnPoly(polys.back(), e, c, nullptr);
    end = NavMeshSpace::FromRecast(c);
  }
  status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavMeshData::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const {
  path.ClearCorners();
  // Reusing the member buffer avoids an allocation per path once it has grown.
  std::vector<NavMeshPolyRef>& polys = scratch_;
  Vector3 start, end;
  NavMeshPathStatus status;
  if (!PlanPath(from, to, areaMask, polys, start, end, status)) return false;
  float s[3], e[3];
  NavMeshSpace::ToRecast(start, s);
  NavMeshSpace::ToRecast(end, e);
  float corners[kMaxCorners * 3];
  int n = 0;
  // Uses the end adjusted by PlanPath, so a partial path finishes on its last reachable polygon.
  // On failure the path stays without corners.
  if (dtStatusFailed(query_->findStraightPath(s, e, reinterpret_cast<const dtPolyRef*>(polys.data()),
                                              static_cast<int>(polys.size()), corners, nullptr, nullptr, &n,
                                              kMaxCorners)))
    return false;
  path.corners.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) path.corners.push_back(NavMeshSpace::FromRecast(corners + i * 3));
  path.status = status;
  return true;
}

bool NavMeshData::CalculatePathBaseline(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const {
  corners.clear();
  // The default filter accepts any polygon with a flag set, so no area mask applies here.
  dtQueryFilter f;
  float s[3], e[3], ext[3] = {kNearExtents.x, kNearExtents.y, kNearExtents.z}, sp[3], ep[3];
  NavMeshSpace::ToRecast(from, s);
  NavMeshSpace::ToRecast(to, e);
  dtPolyRef startRef = 0, endRef = 0;
  query_->findNearestPoly(s, ext, &f, &startRef, sp);
  query_->findNearestPoly(e, ext, &f, &endRef, ep);
  if (!startRef || !endRef) return false;
  dtPolyRef polys[kMaxPathPolys];
  int n = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, sp, ep, &f, polys, &n, kMaxPathPolys)) || n == 0) return false;
  float straight[kMaxCorners * 3];
  int count = 0;
  if (dtStatusFailed(query_->findStraightPath(sp, ep, polys, n, straight, nullptr, nullptr, &count, kMaxCorners)))
    return false;
  for (int i = 0; i < count; ++i) corners.push_back(NavMeshSpace::FromRecast(straight + i * 3));
  return true;
}

bool NavMeshData::Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  Vector3 start;
  dtPolyRef startRef = FindNearestPoly(from, kNearExtents, areaMask, &start);
  if (!startRef) return false;
  float s[3], e[3];
  NavMeshSpace::ToRecast(start, s);
  NavMeshSpace::ToRecast(to, e);
  dtQueryFilter f = FilterFor(areaMask);
  dtPolyRef visited[kMaxPathPolys];
  dtRaycastHit rh{};
  rh.path = visited;
  rh.maxPath = kMaxPathPolys;
  if (dtStatusFailed(query_->raycast(startRef, s, e, &f, 0, &rh))) return false;
  // Detour leaves t at FLT_MAX when no wall is met; otherwise it is the fraction of the way from s
  // to e.
  if (rh.t == FLT_MAX) {
    // Reached: report where the walk ended.
    hit.position = to;
    hit.distance = Vector3::Distance(start, to);
    return false;
  }
  float p[3];
  // With x running from 0 to 10 and t = 0.3, the stop is at x = 3. Its height lies on the straight
  // line, not the surface, so it is replaced by the polygon's height when that lookup succeeds.
  dtVlerp(p, s, e, rh.t);
  // The last polygon visited is the one the walk stopped in, so the mask describes the ground
  // before the wall, not what lies beyond.
  dtPolyRef last = rh.pathCount > 0 ? visited[rh.pathCount - 1] : startRef;
  float h = p[1];
  if (dtStatusSucceed(query_->getPolyHeight(last, p, &h))) p[1] = h;
  const dtPoly* poly = nullptr;
  const dtMeshTile* tile = nullptr;
  mesh_->getTileAndPolyByRefUnsafe(last, &tile, &poly);
  hit.position = NavMeshSpace::FromRecast(p);
  hit.normal = NavMeshSpace::FromRecast(rh.hitNormal);
  hit.distance = Vector3::Distance(start, hit.position);
  hit.mask = 1 << poly->getArea();
  hit.hit = true;
  return true;
}

}  // namespace sl
