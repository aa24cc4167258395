// Ray casts, sphere casts and overlaps against small hand-built levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "PhysicsFixture.h"

namespace sl::test {
namespace {

// Absolute tolerance for distances, points and normals of exact shapes. The sphere cast checks use
// a looser 0.02.
constexpr float kTol = 1e-3f;

// A row of targets in front of the origin: "Near" at z 10 (layer 0), "Far" at z 20 (layer 8),
// "Skipped" at z 3 on layer 2, a sphere to the right, a capsule overhead, a turned box behind,
// a trigger to the left and a mesh floor below.
class RayLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Boxes are unit cubes unless sized, so a ray from the origin meets the face half a unit
    // before the centre: 9.5 for Near, 19.5 for Far, 2.5 for Skipped.
    Box("Near", {0, 0, 10});
    Box("Far", {0, 0, 20}, Vector3::one, 8);
    Box("Skipped", {0, 0, 3}, Vector3::one, 2);
    Ball("Ball", {5, 0, 0}, 1.0f);
    GameObject* cap = GameObject::Create("Capsule");
    cap->transform()->SetPosition({0, 5, 0});
    auto* cc = cap->AddComponent<CapsuleCollider>();
    cc->SetRadius(0.5f);
    cc->SetHeight(3.0f);
    // Direction 0 lays the capsule along x. With height 3 and radius 0.5 the cap centres sit at x
    // -1 and 1, y 5, and the underside is at y 4.5.
    cc->SetDirection(0);
    GameObject* turned = Box("Turned", {0, 0, -10}, {1, 1, 4});
    turned->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    GameObject* zone = Box("Zone", {-5, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -2, 0});
    // Two triangles share the diagonal from corner 0 to corner 2. A ray straight down from the
    // origin lands exactly on that seam, so the table also checks that no gap opens there.
    floor->AddComponent<MeshCollider>()->SetMesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}},
                                                 {0, 1, 2, 0, 2, 3});
  }
  Application app;
};

// One row of the table: the query's arguments first, then the expected answer. The last two fields
// are not read when expected is null.
struct RayCase {
  const char* what;
  Vector3 origin, direction;
  float maxDistance;
  int mask;
  QueryTriggerInteraction triggers;
  const char* expected;  // nullptr: no hit
  float distance;
  Vector3 normal;
};

TEST_F(RayLevel, RaycastTable) {
  // The turned axes serve twice, to place the ray's origin and as the expected normal. Starting 5
  // out along side, less the half width 0.5, gives 4.5; starting 6 out along end, less the half
  // length 2, gives 4.
  const Vector3 side = Quaternion::Euler(0, 30, 0) * Vector3::right;  // face normals of "Turned"
  const Vector3 end = Quaternion::Euler(0, 30, 0) * Vector3::back;
  // The end cap ray runs from (3, 3) straight at the cap centre (1, 5), 2 * sqrt(2) away. Taking
  // off the radius 0.5 leaves about 2.33, and the normal points back along the ray.
  const Vector3 diag = Vector3(1, -1, 0).normalized();
  // Rows come in pairs that differ in little, so a failure points at one rule. Near's face is at
  // 9.5, for example, so a length of 9.4 must miss and 9.6 must hit.
  const RayCase cases[] = {
      {"nearest of several, layer 2 left out by default", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity,
       Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Near", 9.5f, {0, 0, -1}},
      {"all layers include layer 2", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, Physics::AllLayers,
       QueryTriggerInteraction::UseGlobal, "Skipped", 2.5f, {0, 0, -1}},
      {"mask of one layer", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, 1 << 8, QueryTriggerInteraction::UseGlobal, "Far",
       19.5f, {0, 0, -1}},
      {"too short", {0, 0, 0}, {0, 0, 1}, 9.4f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
       nullptr, 0, {}},
      {"just long enough", {0, 0, 0}, {0, 0, 1}, 9.6f, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "Near", 9.5f, {0, 0, -1}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, Mathf::Infinity, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "Near", 9.5f, {0, 0, -1}},
      {"sphere", {0, 0, 0}, {1, 0, 0}, Mathf::Infinity, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "Ball", 4.0f, {-1, 0, 0}},
      {"capsule side", {0.5f, 0, 0}, {0, 1, 0}, Mathf::Infinity, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "Capsule", 4.5f, {0, -1, 0}},
      {"capsule end cap", {3, 3, 0}, {-1, 1, 0}, Mathf::Infinity, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "Capsule", 2.0f * std::sqrt(2.0f) - 0.5f, diag},
      {"turned box, long side", Vector3(0, 0, -10) + side * 5.0f, side * -1.0f, Mathf::Infinity,
       Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Turned", 4.5f, side},
      {"turned box, end", Vector3(0, 0, -10) + end * 6.0f, end * -1.0f, Mathf::Infinity,
       Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Turned", 4.0f, end},
      {"trigger hit by default", {0, 0, 0}, {-1, 0, 0}, Mathf::Infinity, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "Zone", 4.0f, {1, 0, 0}},
      {"trigger ignored when asked", {0, 0, 0}, {-1, 0, 0}, 20.0f, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::Ignore, nullptr, 0, {}},
      {"mesh floor", {0, 0, 0}, {0, -1, 0}, Mathf::Infinity, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "Floor", 2.0f, {0, 1, 0}},
      {"mesh floor from below faces the ray", {0, -3, 0}, {0, 1, 0}, Mathf::Infinity, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, "Floor", 1.0f, {0, -1, 0}},
      {"into empty sky", {0, 0, 0}, {0.3f, 1, 0.2f}, Mathf::Infinity, Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, nullptr, 0, {}},
      {"starting inside a box misses that box", {0, 0, 10}, {0, 0, 1}, Mathf::Infinity, Physics::AllLayers,
       QueryTriggerInteraction::UseGlobal, "Far", 9.5f, {0, 0, -1}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, Mathf::Infinity, Physics::AllLayers, QueryTriggerInteraction::UseGlobal,
       nullptr, 0, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(got, c.expected != nullptr);
    // The overload without a hit result has to agree with the full one on every row.
    EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), got);
    // Without a hit on both sides there is nothing to compare. A mismatch has already been
    // recorded above, and the remaining rows still run.
    if (!got || !c.expected) continue;
    // This one aborts the test, because the next line dereferences the collider.
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, kTol);
    // Distance is in world units whatever the direction's length: for (0, 0, 7) the point must be
    // at z 9.5, not 66.5.
    Vector3 expectedPoint = c.origin + c.direction.normalized() * c.distance;
    EXPECT_NEAR(Vector3::Distance(hit.point, expectedPoint), 0.0f, kTol);
    if (c.normal.sqrMagnitude() > 0) {
      EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, kTol);
    }
  }
}

TEST_F(RayLevel, RaycastAllIsNearestFirst) {
  // Starting at z -20, the ray enters Turned at distance 9: at 30 degrees its half width 0.5 spans
  // 0.5 / sin 30 = 1 along z. Skipped follows at 22.5, Near at 29.5 and Far at 39.5.
  auto hits = Physics::RaycastAll({0, 0, -20}, {0, 0, 1}, 100.0f, Physics::AllLayers);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Turned", "Skipped", "Near", "Far"}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

TEST_F(RayLevel, QueriesSeeChangesAtOnce) {
  GameObject* near = GameObject::Find("Near");
  RaycastHit hit;
  // Moved in the same frame, before any physics step.
  near->transform()->SetPosition({0, 0, 6});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5.5f, kTol);
  // A long-resting collider moved between two queries of one frame is seen by the second.
  app.RunFrames(120);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  near->transform()->SetPosition({0, 0, 7});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Near's face is now at 7 - 0.5. A result of 5.5 would mean the position from the previous query
  // was still in use.
  EXPECT_NEAR(hit.distance, 6.5f, kTol);
  // Scaled.
  near->transform()->SetLocalScale({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Tripling the depth makes the half depth 1.5, so the face moves to 7 - 1.5 while the centre
  // stays put.
  EXPECT_NEAR(hit.distance, 5.5f, kTol);
  // Disabled, deactivated and re-enabled colliders.
  auto* box = near->GetComponent<BoxCollider>();
  // With Near out of the way the ray goes on to Far. Skipped stays out of it because the default
  // mask omits layer 2.
  box->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  // The collider is enabled again before the object is deactivated, so the next miss can only come
  // from SetActive.
  box->SetEnabled(true);
  near->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  near->SetActive(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  // Changing the layer takes effect for the mask at once.
  near->SetLayer(2);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  // Destroyed at the end of the frame.
  near->SetLayer(0);
  // Near is back on layer 0 by now. Left on layer 2, it would be masked out and the check below
  // would pass even if it still existed.
  Object::Destroy(near);
  // Destroy waits for the end of the frame, so one must run before the query.
  app.Frame();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
}

// Exact ray against an oriented box or a sphere, in double precision, from the origin outside.
double ReferenceDistance(const Collider* c, const Ray& ray) {
  // Returns -1 for a miss. It reads the raw radius and size around the transform's position, so it
  // holds only for unscaled colliders centred on their object.
  const Transform* t = c->transform();
  if (auto* s = dynamic_cast<const SphereCollider*>(c)) {
    double ox = ray.origin.x - t->position().x, oy = ray.origin.y - t->position().y, oz = ray.origin.z - t->position().z;
    double b = ox * ray.direction.x + oy * ray.direction.y + oz * ray.direction.z;
    // Solves t*t + 2*b*t + cc = 0, which assumes a unit direction. For a sphere of radius 1 at x 5
    // and a ray along x from the origin, b is -5, cc is 24, disc is 1 and the distance is 4.
    double cc = ox * ox + oy * oy + oz * oz - double(s->radius()) * s->radius();
    double disc = b * b - cc;
    // Rejects, in order, an origin inside or on the sphere, a line that passes beside it, and a
    // sphere behind the origin.
    if (cc <= 0 || disc < 0 || -b - std::sqrt(disc) < 0) return -1;
    return -b - std::sqrt(disc);
  }
  // Whatever is not a sphere is taken to be a box, so the caller may pass only these two kinds.
  auto* box = static_cast<const BoxCollider*>(c);
  Quaternion qi = t->rotation().Inverse();
  // In the box's own frame its faces are axis-aligned. Rotation keeps lengths, so the result needs
  // no conversion back.
  Vector3 o = qi * (ray.origin - t->position()), d = qi * ray.direction;
  // The stretch of the ray that lies inside all the slabs handled so far, narrowed axis by axis.
  double lo = -1e30, hi = 1e30;
  for (int k = 0; k < 3; ++k) {
    double h = box->size()[k] * 0.5;
    // A ray parallel to this pair of faces would divide by almost zero. It either runs outside the
    // slab and misses, or the axis sets no limit.
    if (std::fabs(d[k]) < 1e-12) {
      if (o[k] < -h || o[k] > h) return -1;
      continue;
    }
    double t1 = (-h - o[k]) / d[k], t2 = (h - o[k]) / d[k];
    // The smaller value is the entry and the larger the exit, whichever way the ray points along
    // this axis.
    lo = std::max(lo, std::min(t1, t2));
    hi = std::min(hi, std::max(t1, t2));
  }
  // If lo exceeds hi, the ray leaves one slab before it enters another. A negative lo means it
  // starts inside or past the box, which counts as a miss just as in the engine's query.
  return lo <= hi && lo >= 0 ? lo : -1;
}

TEST(Raycast, AgreesWithAnExactReferenceOnRandomLevels) {
  Application app;
  // The fixed seed lets the same build draw the same level again, so a reported ray number can be
  // reproduced.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-20, 20), size(0.2f, 5), angle(0, 360);
  std::vector<Collider*> all;
  for (int i = 0; i < 60; ++i) {
    // One in four is a sphere: 15 spheres and 45 boxes.
    if (i % 4 == 0) {
      all.push_back(Ball("S", {pos(rng), pos(rng), pos(rng)}, size(rng) * 0.5f)->GetComponent<Collider>());
    } else {
      GameObject* go = Box("B", {pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)});
      go->transform()->SetRotation(Quaternion::Euler(angle(rng), angle(rng), angle(rng)));
      all.push_back(go->GetComponent<Collider>());
    }
  }
  app.RunFrames(3);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    Ray ray({pos(rng), pos(rng), pos(rng)}, {pos(rng), pos(rng), pos(rng)});
    double best = -1;
    for (Collider* c : all) {
      double d = ReferenceDistance(c, ray);
      // Keeps the nearest distance within the cast's length of 30; best stays -1 until something
      // is hit.
      if (d >= 0 && d <= 30 && (best < 0 || d < best)) best = d;
    }
    RaycastHit hit;
    bool got = Physics::Raycast(ray, hit, 30.0f);
    ASSERT_EQ(got, best >= 0) << "ray " << i;
    if (!got) continue;
    ++hits;
    EXPECT_NEAR(hit.distance, best, 1e-3) << "ray " << i;
    // Checks that the reported collider really lies at that distance. Comparing distances rather
    // than pointers allows either of two colliders that tie.
    EXPECT_NEAR(ReferenceDistance(hit.collider, ray), best, 1e-3) << "ray " << i;
  }
  // Keeps the test from passing on misses alone, where the distance checks would hardly run.
  EXPECT_GT(hits, 150);
}

TEST(SphereCast, ThinWallBlocksWhereARayPassesBeside) {
  Application app;
  // The wall ends at x 2, so a line at x 2.3 clears it by 0.3, less than the sphere's radius of
  // 0.5.
  Box("Wall", {0, 0, 5}, {4, 4, 0.2f}, 9);
  Ball("Target", {2.3f, 0, 10}, 0.5f);
  RaycastHit hit;
  // A ray just past the wall's edge reaches the target...
  ASSERT_TRUE(Physics::Raycast({2.3f, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Target");
  // ...a sphere of radius 0.5 along it catches the wall's edge.
  ASSERT_TRUE(Physics::SphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
  // The distance is how far the sphere's centre travels. It touches the edge sqrt(0.25 - 0.09) =
  // 0.4 before the face at 4.9, so at about 4.5.
  EXPECT_LT(hit.distance, 4.9f);
  // Straight at the wall: it stops the sphere at its front face.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
  // The centre stops one radius short of the face, 4.9 - 0.5, while the hit point lies on the face
  // itself.
  EXPECT_NEAR(hit.distance, 4.4f, 0.02f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.02f);
  EXPECT_NEAR(hit.point.z, 4.9f, 0.02f);
  // With the wall's layer masked out the target is hit, and a short cast hits nothing.
  ASSERT_TRUE(Physics::SphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, ~(1 << 9)));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Target");
  // Both radii come off the centre distance: 10 - 0.5 - 0.5.
  EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 4.0f));
}

TEST(OverlapSphere, CreationOrderAndMask) {
  Application app;
  // Created in this order; placed so that distance order differs.
  Box("First", {4, 0, 0}, Vector3::one, 0);
  Ball("Second", {1, 0, 0}, 0.5f, 12);
  Box("Third", {0, 0, -3}, Vector3::one, 12);
  // The only trigger in the level, so it alone drops out when triggers are ignored.
  Box("Fourth", {-2, 0, 0}, Vector3::one, 0)->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box("Outside", {0, 9, 0}, Vector3::one, 12);
  // Its box of bounds reaches the sphere, the box itself does not (corner at distance ~5.2).
  Box("CornerOnly", {4, 4, 0}, {2, 2, 2}, 12);
  Rigidbody* body = BallBody("Body", {0, 2, 0}, 0.5f);
  (void)body;

  // Keeps the order of the result, so the comparisons below check order as well as membership.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name());
    return out;
  };
  // By distance First would come after Second, Third and Fourth, since its near face is 3.5 away.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 4.0f)),
            (std::vector<std::string>{"First", "Second", "Third", "Fourth", "Body"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 4.0f, 1 << 12)), (std::vector<std::string>{"Second", "Third"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 4.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"First", "Second", "Third", "Body"}));
  // Touching counts: First's near face is at x 3.5.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3.49f, 1)), (std::vector<std::string>{"Fourth", "Body"}));
  // First spans y -0.5..0.5: 0.7 below its bottom face.
  EXPECT_FALSE(Physics::CheckSphere({4, -1.2f, 0}, 0.69f));
  EXPECT_TRUE(Physics::CheckSphere({4, -1.2f, 0}, 0.71f));
  // Moved away before the query: gone from the answer.
  GameObject::Find("Second")->transform()->SetPosition({0, -10, 0});
  // No frame has run since the move, so the query itself has to notice it.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 4.0f, 1 << 12)), (std::vector<std::string>{"Third"}));
}

TEST(Colliders, BoundsAndClosestPoint) {
  Application app;
  GameObject* box = Box("Box", {1, 2, 3}, {2, 4, 6});
  // Only the width doubles: the half sizes (1, 2, 3) become (2, 2, 3).
  box->transform()->SetLocalScale({2, 1, 1});
  Bounds b = box->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(Vector3::Distance(b.center, {1, 2, 3}), 0.0f, kTol);
  EXPECT_NEAR(Vector3::Distance(b.extents, {2, 2, 3}), 0.0f, kTol);
  box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  // The copy in b predates the turn, so it is fetched again. Bounds stay aligned to the world
  // axes, so a quarter turn about y swaps the x and z extents.
  b = box->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(Vector3::Distance(b.extents, {3, 2, 2}), 0.0f, kTol);
  // After the turn the box reaches 3 along x from its centre at 1, so the closest face is at x 4.
  EXPECT_NEAR(Vector3::Distance(box->GetComponent<BoxCollider>()->ClosestPoint({10, 2, 3}), {4, 2, 3}), 0.0f, kTol);

  GameObject* cap = GameObject::Create("Cap");
  auto* cc = cap->AddComponent<CapsuleCollider>();
  cc->SetRadius(0.5f);
  // The height includes both caps, so the half extent along y is 1, not 1.5. The direction is left
  // at its default, which the bounds below show to be y.
  cc->SetHeight(2.0f);
  b = cc->bounds();
  EXPECT_NEAR(Vector3::Distance(b.extents, {0.5f, 1.0f, 0.5f}), 0.0f, kTol);
  EXPECT_NEAR(Vector3::Distance(cc->ClosestPoint({0, 5, 0}), {0, 1, 0}), 0.0f, kTol);
}

}  // namespace
}  // namespace sl::test
