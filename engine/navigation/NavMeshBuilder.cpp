/*
 * Turns boxes and triangle meshes into a tiled Detour mesh through Recast. The build gathers the
 * sources in Recast space, settles the build box and tile grid, and sorts triangles and boxes into
 * the tiles they touch. Worker threads then take each tile through voxels, regions, contours and
 * polygons, and the calling thread adds the finished tiles to the mesh. The workers only read the
 * shared input, draw tile numbers from one atomic counter and write to separate result slots, so
 * they need no lock.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/navigation/NavMeshSpace.h"

namespace sl {

namespace {

// Detour's own limit, DT_VERTS_PER_POLYGON; tile creation refuses more.
constexpr int kVertsPerPoly = 6;
// Converted to cells in Build: a cell size of 0.5 gives 24.
constexpr float kEdgeMaxLength = 12.0f;   // world units
constexpr float kEdgeMaxError = 1.3f;     // cells
// Regions below this size are merged into a neighbour where possible; 400 cells of 0.3 units cover
// 36 square units.
constexpr float kMergeRegionArea = 20.0f * 20.0f;  // cells
// One per bit of Detour's 16-bit polygon flags.
constexpr int kMaxAreas = 16;

// Keeps Recast's error lines for the caller.
class BuildContext final : public rcContext {
 public:
  // Logging on, timers off. Each worker has its own context, as errors is appended to without a
  // lock.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) errors.append(msg, static_cast<size_t>(len)).append("; ");
  }
};

// The level as one triangle soup in Recast space, with a Recast area per triangle.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;

  int AddVertex(const Vector3& world) {
    float r[3];
    NavMeshSpace::ToRecast(world, r);
    verts.insert(verts.end(), r, r + 3);
    return static_cast<int>(verts.size() / 3 - 1);
  }
  // a, b, c wound in engine space so that Cross(b - a, c - a) points out; the Z flip mirrors,
  // so Recast gets them as a, c, b.
  void AddTriangle(int a, int b, int c, unsigned char area) {
    tris.push_back(a);
    tris.push_back(c);
    tris.push_back(b);
    areas.push_back(area);
  }
  int triangleCount() const { return static_cast<int>(areas.size()); }
};

// A box source in Recast space, filled as a solid: every cell whose centre it covers gets
// one span from the box's bottom to its top there, so that nothing stands inside it.
struct SolidBox {
  float c[3];     // centre
  float u[3][3];  // unit axes
  float e[3];     // half extents along the axes
  float lo[2], hi[2];  // footprint in x and z
  unsigned char topArea;  // area of an upward face flat enough to walk
  float walkableY;        // least up component of a walkable face's normal
};

// Recast keeps 0 for unwalkable ground, so engine areas move up by one: 0 becomes 1, 2 becomes 3,
// 15 becomes 16. Area 1 maps to the null area, and a value out of range counts as 0. BuildTile
// shifts the areas back.
unsigned char RecastArea(int area) {
  if (area == 1) return RC_NULL_AREA;
  if (area < 0 || area >= kMaxAreas) area = 0;
  return static_cast<unsigned char>(area + 1);
}

// A box of a non-default area: its footprint relabels the surfaces inside its height range,
// so that a not-walkable box cuts a hole even where it is lower than a step.
struct AreaVolume {
  std::vector<float> hull;  // convex footprint in Recast space, (x, y, z) per point
  float ymin, ymax;
  unsigned char area;
};

// Convex hull of points in the xz plane (monotone chain), counter-clockwise in Recast space.
std::vector<float> FootprintHull(const float* pts, int n, float y) {
  std::vector<std::pair<float, float>> p;
  for (int i = 0; i < n; ++i) p.emplace_back(pts[i * 3], pts[i * 3 + 2]);
  // Sorting by x, then z, brings equal points together for unique: the eight corners of an upright
  // box leave four footprint points.
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  // Positive when o, a, b turn left. Popping on zero as well drops points on a straight edge.
  auto cross = [](const std::pair<float, float>& o, const std::pair<float, float>& a, const std::pair<float, float>& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
  };
  std::vector<std::pair<float, float>> h(p.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Walks back for the other half of the hull; t keeps it from popping points of the first half.
  // Needs at least one point, as p.size() - 1 would wrap on an empty list.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The walk ends on the point it began with, so the repeat is dropped: a square has k = 5 and
  // keeps 4.
  h.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  for (auto& [x, z] : h) {
    out.push_back(x);
    out.push_back(y);
    out.push_back(z);
  }
  return out;
}

// Makes a solid from the box and, for a non-default area, also a volume that relabels the surfaces
// it covers.
void AddBox(std::vector<SolidBox>& boxes, std::vector<AreaVolume>& volumes, const NavMeshBuildSource& src,
            float walkableY) {
  Vector3 h = src.size * 0.5f;
  float r[8 * 3];
  float ymin = FLT_MAX, ymax = -FLT_MAX;
  SolidBox b{};
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs of x, y and z: i = 5 is the corner +x, -y, +z.
    Vector3 w = src.transform.MultiplyPoint3x4({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    NavMeshSpace::ToRecast(w, r + i * 3);
    ymin = std::min(ymin, r[i * 3 + 1]);
    ymax = std::max(ymax, r[i * 3 + 1]);
  }
  b.lo[0] = b.lo[1] = FLT_MAX;
  b.hi[0] = b.hi[1] = -FLT_MAX;
  for (int i = 0; i < 8; ++i) {
    b.lo[0] = std::min(b.lo[0], r[i * 3]);
    b.hi[0] = std::max(b.hi[0], r[i * 3]);
    b.lo[1] = std::min(b.lo[1], r[i * 3 + 2]);
    b.hi[1] = std::max(b.hi[1], r[i * 3 + 2]);
  }
  NavMeshSpace::ToRecast(src.transform.MultiplyPoint3x4(Vector3::zero), b.c);
  const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
  for (int a = 0; a < 3; ++a) {
    // The transformed axis carries the scale in its length: a size of 2 scaled by 3 has a half
    // extent of 3. An axis scaled to nothing keeps its unscaled direction, which avoids dividing
    // by zero.
    Vector3 d = src.transform.MultiplyVector(axes[a]);
    float len = d.magnitude();
    float extent = std::fabs(h[a]) * len;
    Vector3 unit = len > 1e-12f ? d / len : axes[a];
    NavMeshSpace::ToRecast(unit, b.u[a]);
    b.e[a] = extent;
  }
  // A box without width or depth covers no ground and is left out, volume included. Zero height
  // passes, because RasterizeBox makes each span at least one voxel high.
  if (b.e[0] <= 0.0f || b.e[1] < 0.0f || b.e[2] <= 0.0f) return;
  b.topArea = RecastArea(src.area);
  b.walkableY = walkableY;
  boxes.push_back(b);
  unsigned char area = RecastArea(src.area);
  // The default area needs no relabelling. For area 1 the volume carries the null area, which is
  // what cuts the hole.
  if (area != RecastArea(0)) {
    AreaVolume v{FootprintHull(r, 8, ymin), ymin, ymax, area};
    // Nine floats are three points, the least that make a polygon.
    if (v.hull.size() >= 9) volumes.push_back(std::move(v));
  }
}

// Fills the cells of the heightfield that the box covers.
void RasterizeBox(rcContext& ctx, const SolidBox& b, rcHeightfield& hf, int flagMergeThr) {
  const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
  const float top = hf.bmax[1] - hf.bmin[1];
  // Cell centres lie half a cell in, hence the -0.5; floor and ceil widen the range and the test
  // per cell decides. With 0.5 cells, a box from 1 to 2 units past the edge gives cells 1 to 4, of
  // which 2 and 3 have their centres inside.
  int x0 = std::max(0, static_cast<int>(std::floor((b.lo[0] - hf.bmin[0]) * ics - 0.5f)));
  int x1 = std::min(hf.width - 1, static_cast<int>(std::ceil((b.hi[0] - hf.bmin[0]) * ics - 0.5f)));
  int z0 = std::max(0, static_cast<int>(std::floor((b.lo[1] - hf.bmin[2]) * ics - 0.5f)));
  int z1 = std::min(hf.height - 1, static_cast<int>(std::ceil((b.hi[1] - hf.bmin[2]) * ics - 0.5f)));
  for (int z = z0; z <= z1; ++z) {
    float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
    for (int x = x0; x <= x1; ++x) {
      float cx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
      // The vertical line through the cell centre against the box's three slabs.
      float tmin = -FLT_MAX, tmax = FLT_MAX;
      int exitAxis = -1;
      bool hit = true;
      // Each slab narrows the range of heights at which the vertical line is inside the box; the
      // line misses once the range is empty.
      for (int a = 0; a < 3 && hit; ++a) {
        const float* u = b.u[a];
        // The line's offset from the centre along this axis at height 0; at height y it is d + y *
        // u[1]. For an upright axis with the centre at 2 and a half extent of 0.5, d is -2 and the
        // slab spans heights 1.5 to 2.5.
        float d = (cx - b.c[0]) * u[0] - b.c[1] * u[1] + (cz - b.c[2]) * u[2];
        // The line runs parallel to this slab, so it is inside at every height or at none, and the
        // division below would blow up.
        if (std::fabs(u[1]) < 1e-6f) {
          hit = std::fabs(d) <= b.e[a];
          continue;
        }
        float t0 = (-b.e[a] - d) / u[1], t1 = (b.e[a] - d) / u[1];
        if (t0 > t1) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        // Remembers the axis whose face the line leaves by, since that face is the surface seen
        // from above in this cell.
        if (t1 < tmax) {
          tmax = t1;
          exitAxis = a;
        }
        hit = tmin <= tmax;
      }
      if (!hit || exitAxis < 0) continue;
      float smin = tmin - hf.bmin[1], smax = tmax - hf.bmin[1];
      // Spans wholly below or above the heightfield are dropped; the others are clipped to it.
      if (smax < 0.0f || smin > top) continue;
      smin = std::max(smin, 0.0f);
      smax = std::min(smax, top);
      // Rounds outwards, and to at least one voxel. With a cell height of 0.2, heights 0.5 to 1.5
      // fill voxels 2 to 8.
      int ismin = std::clamp(static_cast<int>(std::floor(smin * ich)), 0, RC_SPAN_MAX_HEIGHT);
      int ismax = std::clamp(static_cast<int>(std::ceil(smax * ich)), ismin + 1, RC_SPAN_MAX_HEIGHT);
      // The up part of a face's normal is the cosine of its slope; the absolute value allows for
      // an axis that points down. Against a limit of 45 degrees (0.707), a face at 30 degrees
      // (0.866) is walkable.
      unsigned char area = std::fabs(b.u[exitAxis][1]) >= b.walkableY ? b.topArea : RC_NULL_AREA;
      // Recast merges this span with those it overlaps. Where the tops differ by no more than
      // flagMergeThr, the higher area number wins, so walkable beats unwalkable.
      rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(ismin), static_cast<unsigned short>(ismax), area,
                flagMergeThr);
    }
  }
}

void AddMesh(Soup& soup, const NavMeshBuildSource& src) {
  // A source's indices count from its own first vertex; base moves them to where its vertices
  // start in the soup.
  int base = static_cast<int>(soup.verts.size() / 3);
  int nv = static_cast<int>(src.vertices.size());
  for (const Vector3& v : src.vertices) soup.AddVertex(src.transform.MultiplyPoint3x4(v));
  unsigned char area = RecastArea(src.area);
  // An incomplete triangle at the end is ignored, and one with an index outside the vertex list is
  // dropped.
  for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
    int a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
    soup.AddTriangle(base + a, base + b, base + c, area);
  }
}

struct Config {
  rcConfig rc;
  float tileWorld;
  int tilesX, tilesZ;
  NavMeshPartition partition;
};

bool BuildRegions(BuildContext& ctx, const Config& cfg, rcCompactHeightfield& chf) {
  const rcConfig& c = cfg.rc;
  // Each way writes region ids into chf. Only watershed needs the distance field, which must be
  // built first, and the layer variant takes no merge size.
  switch (cfg.partition) {
    case NavMeshPartition::Watershed:
      return rcBuildDistanceField(&ctx, chf) && rcBuildRegions(&ctx, chf, c.borderSize, c.minRegionArea, c.mergeRegionArea);
    case NavMeshPartition::Monotone:
      return rcBuildRegionsMonotone(&ctx, chf, c.borderSize, c.minRegionArea, c.mergeRegionArea);
    case NavMeshPartition::Layers:
      return rcBuildLayerRegions(&ctx, chf, c.borderSize, c.minRegionArea);
  }
  return false;
}

struct TileResult {
  // Allocated by Detour. The mesh owns it once addTile succeeds; until then it has to go back
  // through dtFree.
  unsigned char* data = nullptr;
  int size = 0;
};

// One tile through the Recast pipeline into Detour tile data; empty when nothing is walkable.
struct TileInput {
  std::vector<int> tris;   // soup triangles touching the tile
  std::vector<int> boxes;  // solid boxes touching the tile
};

TileResult BuildTile(BuildContext& ctx, const Config& cfg, const Soup& soup, const std::vector<SolidBox>& boxes,
                     const std::vector<AreaVolume>& volumes, const TileInput& in, int tx, int tz,
                     std::vector<int>& tris, std::vector<unsigned char>& areas) {
  TileResult out;
  if (in.tris.empty() && in.boxes.empty()) return out;
  const std::vector<int>& triIds = in.tris;
  rcConfig c = cfg.rc;
  // The tile is voxelized with a border on every side, so that its edges see the same surroundings
  // as the neighbouring tiles. With 64 cells of 0.3 and a border of 5 cells, tile 1 runs from 19.2
  // to 38.4 past the origin and is built from 17.7 to 39.9.
  c.bmin[0] = cfg.rc.bmin[0] + static_cast<float>(tx) * cfg.tileWorld - static_cast<float>(c.borderSize) * c.cs;
  c.bmin[2] = cfg.rc.bmin[2] + static_cast<float>(tz) * cfg.tileWorld - static_cast<float>(c.borderSize) * c.cs;
  c.bmax[0] = cfg.rc.bmin[0] + static_cast<float>(tx + 1) * cfg.tileWorld + static_cast<float>(c.borderSize) * c.cs;
  c.bmax[2] = cfg.rc.bmin[2] + static_cast<float>(tz + 1) * cfg.tileWorld + static_cast<float>(c.borderSize) * c.cs;

  // Triangles are copied per tile but still index the shared vertices. The areas need a copy of
  // their own because the slope test overwrites them.
  tris.clear();
  areas.clear();
  for (int t : triIds) {
    tris.insert(tris.end(), soup.tris.begin() + t * 3, soup.tris.begin() + t * 3 + 3);
    areas.push_back(soup.areas[static_cast<size_t>(t)]);
  }
  int nv = static_cast<int>(soup.verts.size() / 3);
  int nt = static_cast<int>(areas.size());

  // Frees whatever was allocated on every early return; Recast's free functions accept null.
  struct Owned {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~Owned() {
      rcFreeHeightField(solid);
      rcFreeCompactHeightfield(chf);
      rcFreeContourSet(cset);
      rcFreePolyMesh(pmesh);
      rcFreePolyMeshDetail(dmesh);
    }
  } o;

  o.solid = rcAllocHeightfield();
  if (!o.solid || !rcCreateHeightfield(&ctx, *o.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return out;
  if (nt > 0) {
    // Gives triangles steeper than the limit the null area; they still block. Boxes get their
    // slope test in RasterizeBox.
    rcClearUnwalkableTriangles(&ctx, c.walkableSlopeAngle, soup.verts.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nv, tris.data(), areas.data(), nt, *o.solid,
                              c.walkableClimb))
      return out;
  }
  for (int b : in.boxes) RasterizeBox(ctx, boxes[static_cast<size_t>(b)], *o.solid, c.walkableClimb);
  // This filter can make a low obstacle's top walkable again, while the next two only take
  // walkability away. Run after them, it could undo their result.
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *o.solid);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *o.solid);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *o.solid);

  o.chf = rcAllocCompactHeightfield();
  if (!o.chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *o.solid, *o.chf)) return out;
  // The voxels are not needed beyond here, so their memory goes early; clearing the pointer keeps
  // the destructor from freeing them twice.
  rcFreeHeightField(o.solid);
  o.solid = nullptr;
  // Before erosion, so that agents keep their clearance from holes too.
  for (const AreaVolume& v : volumes)
    rcMarkConvexPolyArea(&ctx, v.hull.data(), static_cast<int>(v.hull.size() / 3), v.ymin, v.ymax + c.ch, v.area,
                         *o.chf);
  // Shrinks the walkable area by the agent's radius, so that paths can treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *o.chf)) return out;
  if (!BuildRegions(ctx, cfg, *o.chf)) return out;

  o.cset = rcAllocContourSet();
  if (!o.cset || !rcBuildContours(&ctx, *o.chf, c.maxSimplificationError, c.maxEdgeLen, *o.cset)) return out;
  // No contours means nothing walkable, which is an empty tile and no error.
  if (o.cset->nconts == 0) return out;
  o.pmesh = rcAllocPolyMesh();
  if (!o.pmesh || !rcBuildPolyMesh(&ctx, *o.cset, c.maxVertsPerPoly, *o.pmesh)) return out;
  o.dmesh = rcAllocPolyMeshDetail();
  if (!o.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, c.detailSampleDist, c.detailSampleMaxError, *o.dmesh))
    return out;
  // Vertex indices are 16 bits wide, with 0xffff kept as a marker.
  if (o.pmesh->npolys == 0 || o.pmesh->nverts >= 0xffff) return out;

  // Recast area a + 1 is engine area a; its flag bit is what area masks select.
  for (int i = 0; i < o.pmesh->npolys; ++i) {
    // Recast area 3 becomes engine area 2 with flag 4.
    unsigned char a = o.pmesh->areas[i];
    unsigned char area = a == RC_NULL_AREA ? 0 : static_cast<unsigned char>(a - 1);
    o.pmesh->areas[i] = area;
    o.pmesh->flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams p;
  // Zero stands for the parts not used here, such as off-mesh connections.
  std::memset(&p, 0, sizeof(p));
  p.verts = o.pmesh->verts;
  p.vertCount = o.pmesh->nverts;
  p.polys = o.pmesh->polys;
  p.polyAreas = o.pmesh->areas;
  p.polyFlags = o.pmesh->flags;
  p.polyCount = o.pmesh->npolys;
  p.nvp = o.pmesh->nvp;
  p.detailMeshes = o.dmesh->meshes;
  p.detailVerts = o.dmesh->verts;
  p.detailVertsCount = o.dmesh->nverts;
  p.detailTris = o.dmesh->tris;
  p.detailTriCount = o.dmesh->ntris;
  // Taken back from whole cells, so the tile states the sizes it was really built with: a radius
  // of 0.5 on cells of 0.3 took 2 cells and is stored as 0.6.
  p.walkableHeight = static_cast<float>(c.walkableHeight) * c.ch;
  p.walkableRadius = static_cast<float>(c.walkableRadius) * c.cs;
  p.walkableClimb = static_cast<float>(c.walkableClimb) * c.ch;
  p.tileX = tx;
  // Detour calls the second tile axis y, though it runs along z.
  p.tileY = tz;
  p.tileLayer = 0;
  // These bounds have the border already taken off, unlike c.bmin and c.bmax.
  std::memcpy(p.bmin, o.pmesh->bmin, sizeof(p.bmin));
  std::memcpy(p.bmax, o.pmesh->bmax, sizeof(p.bmax));
  p.cs = c.cs;
  p.ch = c.ch;
  // The bounding volume tree lets Detour find polygons in a box without testing them all.
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
    out.data = nullptr;
    out.size = 0;
  }
  return out;
}

// The bits needed to number v things: 1 gives 0, 5 and 8 both give 3.
int Log2Ceil(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildSettings& s,
                                                   std::span<const NavMeshBuildSource> sources, const Bounds& bounds,
                                                   std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<NavMeshData> {
    if (error) *error = why;
    return nullptr;
  };
  // Written as negated comparisons so that NaN is refused too.
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) ||
      !(s.agentClimb >= 0.0f) || !(s.agentSlope >= 0.0f && s.agentSlope <= 90.0f))
    return fail("invalid navigation mesh settings");
  int tileSize = std::clamp(s.tileSize, 16, 1024);

  Soup soup;
  std::vector<SolidBox> boxes;
  std::vector<AreaVolume> volumes;
  const float walkableY = std::cos(s.agentSlope * Mathf::Deg2Rad);
  for (const NavMeshBuildSource& src : sources) {
    if (src.shape == NavMeshBuildSourceShape::Box)
      AddBox(boxes, volumes, src, walkableY);
    else
      AddMesh(soup, src);
  }

  // Build box in Recast space: the given bounds, else around the geometry.
  float bmin[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, bmax[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  if (soup.triangleCount() > 0) rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), bmin, bmax);
  for (const SolidBox& b : boxes) {
    // Half the vertical size of a possibly tilted box, the sum of what each axis adds upwards. Two
    // half extents of 1 tilted by 45 degrees give 1.414.
    float ey = std::fabs(b.u[0][1]) * b.e[0] + std::fabs(b.u[1][1]) * b.e[1] + std::fabs(b.u[2][1]) * b.e[2];
    bmin[0] = std::min(bmin[0], b.lo[0]);
    bmax[0] = std::max(bmax[0], b.hi[0]);
    bmin[2] = std::min(bmin[2], b.lo[1]);
    bmax[2] = std::max(bmax[2], b.hi[1]);
    bmin[1] = std::min(bmin[1], b.c[1] - ey);
    bmax[1] = std::max(bmax[1], b.c[1] + ey);
  }
  const bool emptyGeometry = soup.triangleCount() == 0 && boxes.empty();
  if (emptyGeometry) {
    bmin[0] = bmin[1] = bmin[2] = 0.0f;
    bmax[0] = bmax[1] = bmax[2] = 0.0f;
  }
  // Bounds with no extent on any axis count as not given.
  if (bounds.extents.x > 0.0f || bounds.extents.y > 0.0f || bounds.extents.z > 0.0f) {
    Vector3 lo = bounds.min(), hi = bounds.max();
    // The Z flip swaps near and far: z from 2 to 5 becomes -5 to -2.
    float rlo[3] = {lo.x, lo.y, -hi.z}, rhi[3] = {hi.x, hi.y, -lo.z};
    for (int i = 0; i < 3; ++i) {
      // Horizontally the box is the given one; vertically only the geometry inside it counts.
      if (i == 1 && !emptyGeometry) {
        bmin[1] = std::max(bmin[1], rlo[1]);
        bmax[1] = std::min(bmax[1], rhi[1]);
      } else {
        bmin[i] = rlo[i];
        bmax[i] = rhi[i];
      }
    }
  }
  // Headroom above the highest surface so that standing space is seen there too.
  bmax[1] += s.agentHeight;
  // Recast rounds surface heights up to whole cells from the bottom of the box. With the
  // bottom on a whole cell (plus a hair), surfaces at whole-cell heights stay where they are.
  bmin[1] = (std::floor(bmin[1] / s.cellHeight) - 1.0f) * s.cellHeight + s.cellHeight * 1e-3f;

  Config cfg{};
  cfg.partition = s.partition;
  rcConfig& rc = cfg.rc;
  rc.cs = s.cellSize;
  rc.ch = s.cellHeight;
  rc.walkableSlopeAngle = s.agentSlope;
  // Height and radius round up and climb rounds down, so the voxels never grant more than the
  // settings allow. A climb of 0.5 with cells of 0.2 gives 2 cells.
  rc.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  rc.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  rc.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  rc.maxEdgeLen = static_cast<int>(kEdgeMaxLength / s.cellSize);
  rc.maxSimplificationError = kEdgeMaxError;
  // From world area to cells: 2 square units on cells of 0.3 make 22.
  rc.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / (s.cellSize * s.cellSize));
  rc.mergeRegionArea = static_cast<int>(kMergeRegionArea);
  rc.maxVertsPerPoly = kVertsPerPoly;
  rc.tileSize = tileSize;
  // Erosion eats walkableRadius cells inwards from the outer edge; three more keep that edge
  // effect out of the tile proper.
  rc.borderSize = rc.walkableRadius + 3;
  rc.width = tileSize + rc.borderSize * 2;
  rc.height = tileSize + rc.borderSize * 2;
  rc.detailSampleDist = s.cellSize * 6.0f;
  rc.detailSampleMaxError = s.cellHeight;
  std::memcpy(rc.bmin, bmin, sizeof(bmin));
  std::memcpy(rc.bmax, bmax, sizeof(bmax));

  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
  cfg.tileWorld = static_cast<float>(tileSize) * s.cellSize;
  // Rounds up: 130 cells in tiles of 64 take 3 tiles.
  cfg.tilesX = std::max(1, (gw + tileSize - 1) / tileSize);
  cfg.tilesZ = std::max(1, (gh + tileSize - 1) / tileSize);
  long long tileCount = static_cast<long long>(cfg.tilesX) * cfg.tilesZ;
  // The cap keeps the cast in range and cannot hide an oversized grid, since anything above 14
  // bits is refused next.
  int tileBits = Log2Ceil(static_cast<unsigned>(std::min<long long>(tileCount, 1 << 20)));
  if (tileBits > 14) return fail("navigation mesh needs too many tiles; raise cellSize or tileSize");
  // Tile and polygon numbers share 22 bits of a 32-bit reference, which leaves Detour the 10 salt
  // bits it requires. A grid of 100 tiles takes 7 bits, leaving 15 for up to 32768 polygons per
  // tile.
  int polyBits = 22 - tileBits;

  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  // Must be the same corner that BuildTile counts tiles from, or Detour would look for them in the
  // wrong place.
  std::memcpy(params.orig, bmin, sizeof(bmin));
  params.tileWidth = cfg.tileWorld;
  params.tileHeight = cfg.tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    return fail("navigation mesh could not be allocated");
  }
  Bounds worldBounds;
  // Back to engine space, where the Z flip swaps the two ends again.
  worldBounds.SetMinMax({bmin[0], bmin[1], -bmax[2]}, {bmax[0], bmax[1], -bmin[2]});
  auto data = std::make_unique<NavMeshData>(mesh, s, worldBounds);

  // Triangles per tile, by their footprint grown by the tile border.
  std::vector<TileInput> perTile(static_cast<size_t>(tileCount));
  float border = static_cast<float>(rc.borderSize) * s.cellSize;
  // Grown by the border, a shape near a tile's edge is listed for the neighbour too. With tiles of
  // 19.2 and a border of 1.5, a shape from 18 to 19 goes to tiles 0 and 1. A shape outside the
  // grid gives an empty range.
  auto tileRange = [&](float lox, float hix, float loz, float hiz, int& x0, int& x1, int& z0, int& z1) {
    x0 = std::max(0, static_cast<int>(std::floor((lox - border - bmin[0]) / cfg.tileWorld)));
    x1 = std::min(cfg.tilesX - 1, static_cast<int>(std::floor((hix + border - bmin[0]) / cfg.tileWorld)));
    z0 = std::max(0, static_cast<int>(std::floor((loz - border - bmin[2]) / cfg.tileWorld)));
    z1 = std::min(cfg.tilesZ - 1, static_cast<int>(std::floor((hiz + border - bmin[2]) / cfg.tileWorld)));
  };
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    const SolidBox& b = boxes[static_cast<size_t>(i)];
    int x0, x1, z0, z1;
    tileRange(b.lo[0], b.hi[0], b.lo[1], b.hi[1], x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) perTile[static_cast<size_t>(z * cfg.tilesX + x)].boxes.push_back(i);
  }
  for (int t = 0; t < soup.triangleCount(); ++t) {
    float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
    bool below = true, above = true;
    for (int k = 0; k < 3; ++k) {
      const float* v = &soup.verts[static_cast<size_t>(soup.tris[static_cast<size_t>(t * 3 + k)]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
      below = below && v[1] < bmin[1];
      above = above && v[1] > bmax[1];
    }
    // Skipped only when all three corners lie beyond the same end; a triangle that crosses the
    // height range stays.
    if (below || above) continue;
    int x0, x1, z0, z1;
    tileRange(lo[0], hi[0], lo[1], hi[1], x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) perTile[static_cast<size_t>(z * cfg.tilesX + x)].tris.push_back(t);
  }

  std::vector<TileResult> results(static_cast<size_t>(tileCount));
  std::atomic<long long> next{0};
  std::string errors;
  auto work = [&](std::string* errs) {
    BuildContext ctx;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // The atomic increment hands each tile to exactly one worker, and a slow tile does not hold up
    // the others.
    for (long long i = next++; i < tileCount; i = next++) {
      // Undoes z * tilesX + x: with 3 tiles across, number 7 is x 1, z 2.
      int tx = static_cast<int>(i % cfg.tilesX), tz = static_cast<int>(i / cfg.tilesX);
      results[static_cast<size_t>(i)] = BuildTile(ctx, cfg, soup, boxes, volumes, perTile[static_cast<size_t>(i)], tx, tz, tris, areas);
    }
    *errs = std::move(ctx.errors);
  };
  int threads = s.threads > 0 ? s.threads : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which becomes 1. No more than 16 threads run, nor more than
  // there are tiles.
  threads = static_cast<int>(std::clamp<long long>(threads, 1, std::min<long long>(tileCount, 16)));
  // Sized before the threads start, because each one keeps a pointer to its element.
  std::vector<std::string> threadErrors(static_cast<size_t>(threads));
  std::vector<std::thread> pool;
  // Starts at 1, as the calling thread does the first share itself. All are joined before the
  // results are read.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work, &threadErrors[static_cast<size_t>(t)]);
  work(&threadErrors[0]);
  for (std::thread& t : pool) t.join();

  for (TileResult& r : results) {
    if (!r.data) continue;
    // Tiles are added on one thread, since addTile changes the mesh without locking. The flag
    // hands the data to the mesh; when adding fails it still belongs here and is freed.
    if (dtStatusFailed(mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(r.data);
  }
  for (const std::string& e : threadErrors) errors += e;
  // Also set when a mesh is returned, to Recast's error lines or to nothing; failure shows in the
  // null result, not in this text.
  if (error) *error = errors;
  return data;
}

}  // namespace sl
