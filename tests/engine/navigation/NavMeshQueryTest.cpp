/*
 * Checks the queries on a built navigation mesh (paths, nearest points and raycasts) and the ways
 * a surface builds, rebuilds, filters and drops that mesh. A test sets up boxes, lets a surface
 * collect them as sources and then asks the mesh questions whose answers follow from the sizes of
 * the boxes. The first query after a surface is made gets a mesh without an explicit build; later
 * changes to the level count only after BuildNavMesh. Walkable ground ends 0.6 short of walls and
 * outer edges, and many of the expected numbers rest on that.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "tests/engine/navigation/NavFixture.h"

using namespace sl;
using sl::test::NavLevel;

namespace {

TEST_F(NavLevel, PathGoesRoundTheWallAtItsNearEnd) {
  MakeLevel();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // A start, at least one bend and an end; two corners would mean a line through the wall.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().z, -4.0f, 0.05f);
  EXPECT_NEAR(path.corners.back().z, 6.0f, 0.05f);
  for (size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i])) << "leg " << i;
  // Round the +x end (x = 4) with the agent's clearance, on the wall's side of z.
  bool roundsEnd = false;
  // The clearance puts the bend near x = 4.6. The range from 4.2 to 5.5 leaves room for the cell
  // grid but rules out both scraping the end and a wide swing.
  for (const Vector3& c : path.corners) roundsEnd |= c.x > 4.2f && c.x < 5.5f && std::fabs(c.z - 2.0f) < 1.0f;
  EXPECT_TRUE(roundsEnd);
  EXPECT_GT(path.Length(), 10.0f + 1.0f);
  // Round the other end, at x = -8, the way is about 19, so the upper bound proves that the short
  // side was chosen.
  EXPECT_LT(path.Length(), 15.0f);
}

TEST_F(NavLevel, OpenGroundGivesAStraightPath) {
  MakeLevel();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, -6}, {6, 0, -3}, path));
  // Start and end only: open floor must not add corners where the mesh is divided into polygons.
  ASSERT_EQ(path.corners.size(), 2u);
  EXPECT_NEAR(path.Length(), Vector3::Distance({-6, 0, -6}, {6, 0, -3}), 0.05f);
}

TEST_F(NavLevel, SamplePositionFindsThePointWithinRangeOnly) {
  MakeLevel();
  // Clearance from the outer edge and from walls is the agent radius rounded up to cells (0.6).
  struct Case {
    const char* name;
    Vector3 point;
    float maxDistance;
    bool found;
    Vector3 expect;
  };
  // The reach is a distance in space. One unit above the floor, 1.5 finds it and 0.9 does not.
  // Beside the wall the floor begins at 2.25 + 0.6 = 2.85, about 0.68 from the point. Past the
  // edge the mesh ends at 10 - 0.6 = 9.4, which is 5.6 away: too far for 4, well within 100.
  const std::vector<Case> cases = {
      {"above the floor", {1, 1, -5}, 1.5f, true, {1, 0, -5}},
      {"above the floor, out of range", {1, 1, -5}, 0.9f, false, {}},
      {"below the floor", {1, -0.5f, -5}, 1.0f, true, {1, 0, -5}},
      {"inside the wall", {0, 1, 2}, 0.5f, false, {}},
      {"inside the wall, reaching the floor beside it", {0, 0.2f, 2.2f}, 1.2f, true, {0, 0, 2.85f}},
      {"beyond the edge", {15, 0, 0}, 4.0f, false, {}},
      {"beyond the edge, far reach", {15, 0, 0}, 100.0f, true, {9.4f, 0, 0}},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    bool found = NavMesh::SamplePosition(c.point, hit, c.maxDistance, NavMesh::AllAreas);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(hit.hit, c.found) << c.name;
    if (!found) {
      // A miss leaves an infinite position, so a caller that forgets to look at the result cannot
      // take it for a real point.
      EXPECT_TRUE(hit.position.IsInfinite()) << c.name;
      continue;
    }
    // The mesh is made of cells, so edges can be off by a part of a cell sideways; the height is
    // held more tightly.
    EXPECT_NEAR(hit.position.x, c.expect.x, 0.35f) << c.name;
    EXPECT_NEAR(hit.position.y, c.expect.y, 0.1f) << c.name;
    EXPECT_NEAR(hit.position.z, c.expect.z, 0.35f) << c.name;
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f) << c.name;
    EXPECT_LE(hit.distance, c.maxDistance) << c.name;
  }
}

TEST_F(NavLevel, RotatedAndNotWalkableBoxesBlock) {
  floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  // Turned a quarter about Y, the 12 x 0.5 wall runs along z through x = 5.
  wall = Box("Wall", {5, 1, 0}, {12, 2, 0.5f}, NavMeshSource::kWalkable, 90.0f);
  // A flat not-walkable pad still cuts a hole in the floor.
  Box("Pad", {-5, 0.05f, -5}, {3, 0.1f, 3}, NavMeshSource::kNotWalkable);
  // A house is solid: no floor inside it, only its roof.
  Box("House", {-4, 1.5f, 5}, {6, 3, 6});
  GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  struct Case {
    const char* name;
    Vector3 point;
    bool onMesh;
  };
  // The turned wall covers z = -6 to 6 at x = 5, so z = 4 is blocked. Unturned it would have
  // covered x = -1 to 11, which is why x = 9 must be free. The pad ends at z = -3.5, leaving z =
  // -2 clear of it, and the roof lies at y = 3.
  const std::vector<Case> cases = {
      {"on the turned wall's footprint", {5, 0, 4}, false},
      {"where the unturned wall would be", {9, 0, 0.0f}, true},
      {"on the not-walkable pad", {-5, 0.1f, -5}, false},
      {"beside the pad", {-5, 0, -2}, true},
      {"inside the house", {-4, 0.1f, 5}, false},
      {"on the roof", {-4, 3.1f, 5}, true},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    // The short reach of 0.3 keeps the answer local: a blocked point must not find the floor next
    // to it.
    EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, 0.3f, NavMesh::AllAreas), c.onMesh) << c.name;
  }
}

TEST_F(NavLevel, AreaMaskSelectsPolygons) {
  floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  // A raised walkable area 3 patch, reachable by a step the agent can climb.
  Box("Mud", {0, 0.1f, 0}, {6, 0.2f, 6}, 3);
  GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
  // The hit's mask holds the one bit of the area it landed on, in the form that GetAreaMask gives.
  EXPECT_EQ(hit.mask, NavMesh::GetAreaMask(3));
  EXPECT_NEAR(hit.position.y, 0.2f, 0.1f);
  // Without area 3 the nearest point is on the floor round the patch.
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 5.0f, ~NavMesh::GetAreaMask(3)));
  EXPECT_EQ(hit.mask, NavMesh::GetAreaMask(NavMesh::kWalkableArea));
  // The patch reaches 3 units from the middle on both axes, so a point off it has one coordinate
  // of about 3 or more.
  EXPECT_GT(std::fmax(std::fabs(hit.position.x), std::fabs(hit.position.z)), 2.9f);
  // A path that may not cross the patch goes round it.
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, path, ~NavMesh::GetAreaMask(3)));
  EXPECT_GE(path.corners.size(), 3u);
  // Straight across is 12. Round the corners of the patch the way is about 14.5.
  EXPECT_GT(path.Length(), 12.5f);
}

TEST_F(NavLevel, RaycastStopsAtTheWall) {
  MakeLevel();
  NavMeshHit hit;
  // True means that the line was blocked. The clear line at the end of the test gives false.
  EXPECT_TRUE(NavMesh::Raycast({0, 0, -2}, {0, 0, 6}, hit));
  // The walkable edge lies a clearance short of the wall face at z = 1.75.
  EXPECT_NEAR(hit.position.z, 1.75f - 0.6f, 0.35f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
  // The ray starts at z = -2, so the distance is the hit's z plus 2, about 3.15.
  EXPECT_NEAR(hit.distance, hit.position.z + 2.0f, 0.05f);
  EXPECT_FALSE(NavMesh::Raycast({0, 0, -2}, {6, 0, -6}, hit));
}

TEST_F(NavLevel, UnreachableTargetGivesAPartialPath) {
  MakeLevel();
  // A closed pen of four walls in the far corner.
  Box("PenN", {7, 1, 9}, {4, 2, 0.5f});
  Box("PenS", {7, 1, 5}, {4, 2, 0.5f});
  Box("PenE", {9, 1, 7}, {0.5f, 2, 4});
  Box("PenW", {5, 1, 7}, {0.5f, 2, 4});
  surface->BuildNavMesh();
  NavMeshPath path;
  // A partial path still counts as success, so callers must read the status to learn that the
  // target was not reached.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {7, 0, 7}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_GT(Vector3::Distance(path.corners.back(), {7, 0, 7}), 1.5f);
  // From off the mesh there is no path at all.
  EXPECT_FALSE(NavMesh::CalculatePath({0, 30, -6}, {0, 0, 6}, path));
  // The same path object still held corners from the call before. A failed call clears them, so no
  // stale route is left to follow.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavLevel, SourcesMadeAfterTheSurfaceCountAtTheFirstBuild) {
  // Scene loading order: the surface may come before the level pieces.
  surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  wall = Box("Wall", {-2, 1, 2}, {12, 2, 0.5f});
  NavMeshPath path;
  // No frame has run and nothing has asked for a build, so this query is what makes the mesh. By
  // now both boxes exist and count.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, path));
  EXPECT_GE(path.corners.size(), 3u);
  EXPECT_TRUE(surface->hasData());
}

TEST_F(NavLevel, RebuildAfterMovingTheWallChangesThePath) {
  MakeLevel();
  NavMeshPath before, after;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, before));
  wall->transform()->SetPosition({10, 1, 2});  // now from x = 4 to 16: out of the way
  NavMeshPath stale;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, stale));
  // The wall has moved but the mesh has not been built again, so the path still goes round the old
  // place.
  EXPECT_EQ(stale.corners.size(), before.corners.size()) << "the mesh changes only on a build";
  surface->BuildNavMesh();
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, after));
  EXPECT_GE(before.corners.size(), 3u);
  EXPECT_EQ(after.corners.size(), 2u);
  EXPECT_NEAR(after.Length(), 10.0f, 0.05f);
}

TEST_F(NavLevel, ABackgroundRebuildServesTheOldMeshUntilItIsDone) {
  MakeLevel();
  surface->buildInBackground = true;
  NavMeshPath before, during, after;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, before));  // the first build is made at once
  ASSERT_GE(before.corners.size(), 3u);
  wall->transform()->SetPosition({10, 1, 2});
  surface->BuildNavMesh();
  // With a mesh already in use the build goes to the background; the first one could not, as there
  // was nothing to answer queries with.
  ASSERT_TRUE(surface->building());
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, during));
  EXPECT_EQ(during.corners.size(), before.corners.size()) << "the old mesh serves meanwhile";
  const int frames = static_cast<int>(std::ceil(NavMeshSurface::kBackgroundBuildTime * 60.0f));
  // Stops one frame short of the build time, rounded up to whole frames. The two frames after that
  // go one past it.
  app.RunFrames(frames - 1);
  EXPECT_TRUE(surface->building()) << "in place only when its time has come, however fast the worker";
  app.RunFrames(2);
  EXPECT_FALSE(surface->building()) << "the frame at its time waits for the worker";
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, after));
  EXPECT_EQ(after.corners.size(), 2u);

  // A removed mesh drops the build on its way; a newer layout replaces it.
  wall->transform()->SetPosition({-2, 1, 2});
  surface->BuildNavMesh();
  // Removing the mesh must also cancel the build that has just begun, or its result would bring
  // the mesh back.
  surface->RemoveData();
  EXPECT_FALSE(surface->building());
  EXPECT_FALSE(surface->hasData());
  surface->BuildNavMesh();  // no mesh to serve meanwhile: built at once
  EXPECT_FALSE(surface->building());
  EXPECT_TRUE(surface->hasData());
}

TEST_F(NavLevel, ARebuildFromTheSameSourcesKeepsTheMesh) {
  MakeLevel();
  surface->BuildNavMesh();
  // The address stands for the build: the same address means that the old data was kept, another
  // means that new data was made.
  const NavMeshData* built = surface->data();
  ASSERT_NE(built, nullptr);
  surface->BuildNavMesh();
  EXPECT_EQ(surface->data(), built) << "nothing changed: no new build";
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The changes add up, as none is undone. They cover a source's position, its rotation, a setting
  // of the surface and the list of sources.
  const std::vector<Change> changes = {
      {"a moved wall", [&] { wall->transform()->SetPosition({10, 1, 2}); }},
      {"a turned wall", [&] { wall->transform()->SetRotation(Quaternion::Euler(0, 30, 0)); }},
      {"another agent radius", [&] { surface->agentRadius = 0.8f; }},
      {"a new source", [&] { Box("Crate", {5, 0.5f, -5}, {1, 1, 1}, NavMeshSource::kNotWalkable); }},
  };
  for (const Change& c : changes) {
    // Read again on each pass, because the change before it has replaced the data.
    built = surface->data();
    c.apply();
    surface->BuildNavMesh();
    EXPECT_NE(surface->data(), built) << c.name;
  }
  // The sources are the same as at the last build, but there is no mesh to keep, so skipping the
  // build would be wrong here.
  surface->RemoveData();
  surface->BuildNavMesh();
  EXPECT_TRUE(surface->hasData()) << "a removed mesh is built again";
}

TEST_F(NavLevel, RemoveDataLeavesNoMesh) {
  MakeLevel();
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, -4}, hit, 1.0f, NavMesh::AllAreas));
  surface->RemoveData();
  EXPECT_FALSE(surface->hasData());
  // A removed mesh does not come back by itself: unlike a new surface, this one waits for an
  // explicit BuildNavMesh.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -4}, hit, 1.0f, NavMesh::AllAreas));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 6}, path));
}

TEST_F(NavLevel, SurfaceFiltersSources) {
  floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* island = Box("Island", {40, -0.5f, 0}, {6, 1, 6});
  island->SetLayer(5);
  struct Case {
    const char* name;
    int layerMask;
    CollectObjects collect;
    bool floorFound, islandFound;
  };
  // The island is on layer 5 and is the only child of the surface's object, so the mask drops it
  // and Children keeps nothing else. The volume is 30 wide and reaches x = 15, past the floor's
  // edge at 10 but short of the island, which starts at 37.
  const std::vector<Case> cases = {
      {"all layers", -1, CollectObjects::All, true, true},
      {"without layer 5", ~(1 << 5), CollectObjects::All, true, false},
      {"children of the surface", -1, CollectObjects::Children, false, true},
      {"volume round the floor", -1, CollectObjects::Volume, true, false},
  };
  GameObject* host = GameObject::Create("Surface");
  island->transform()->SetParent(host->transform());
  auto* s = host->AddComponent<NavMeshSurface>();
  s->size = {30, 10, 30};
  for (const Case& c : cases) {
    s->layerMask = c.layerMask;
    s->collectObjects = c.collect;
    // One surface serves all the cases, so both filters are set on each pass and the mesh is built
    // again.
    s->BuildNavMesh();
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas), c.floorFound) << c.name;
    EXPECT_EQ(NavMesh::SamplePosition({40, 0, 0}, hit, 0.5f, NavMesh::AllAreas), c.islandFound) << c.name;
  }
}

TEST_F(NavLevel, InvalidSettingsKeepTheOldMeshAndSayWhy) {
  MakeLevel();
  surface->BuildNavMesh();
  ASSERT_TRUE(surface->hasData());
  surface->cellSize = 0.0f;
  // The capture has to exist before the build that logs the error.
  LogCapture log;
  surface->BuildNavMesh();
  EXPECT_TRUE(log.Contains("invalid navigation mesh settings", LogType::Error));
  // The settings are refused before the old mesh is given up, so agents and queries can go on
  // using it.
  EXPECT_TRUE(surface->hasData());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -4}, hit, 1.0f, NavMesh::AllAreas));
}

TEST_F(NavLevel, TriangleMeshSourcesAreWalkable) {
  // A 10 x 10 quad floor in two triangles, wound the engine's way (normal up).
  GameObject* go = GameObject::Create("Quad");
  go->transform()->SetPosition({0, 1, 0});
  // From the first corner the edges run along +z and then to +x and +z; their cross product points
  // up, and that is the side to walk on. The corners are local with y = 0, so the transform puts
  // the quad at y = 1.
  go->AddComponent<NavMeshSource>()->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
  GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({2, 1.5f, 2}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 1.0f, 0.1f);
  EXPECT_NEAR(hit.position.z, 2.0f, 0.05f);
}

}  // namespace
