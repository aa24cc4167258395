// Cover spots: the scan around cover objects and the filter that picks one for a soldier.
#include "AiFixture.h"

namespace sl::aitest {
namespace {

// These tests check CoverLookup from the geometry up: candidate points around a box, the rule that
// refuses spots past the player, then a scan and a choice on real colliders. Scanning tests place
// covers and build the navigation mesh before the lists are filled, either by Setup or by creating
// a soldier; two others fill the lists by hand. The lists covers, coverHashCodes and allCoverSpots
// run in parallel, one index per cover. The id that comes back is the cover's hash code, or -1
// with an infinite spot when nothing qualifies.
struct Covers : AiLevel {
  CoverLookup* lookup = nullptr;
  void SetUp() override {
    Floor();
    lookup = GameObject::Create("GameController")->AddComponent<CoverLookup>();
  }
  // The default lastCover of -1 equals the id returned for no cover, so a first search excludes
  // nothing.
  std::pair<int, Vector3> Best(const Vector3& soldier, const Vector3& target, int lastCover = -1) {
    return lookup->GetBestCoverSpot(soldier, target, 60.0f, 90.0f, lastCover, general->coverMask);
  }
};

TEST(CoverCandidates, FaceMiddlesAndPointsNearTheCorners) {
  // The arguments are the centre and the half-extent vectors forward (length 2) and right (length
  // 1). Four faces with three points each give the 12.
  auto p = CoverLookup::CandidatePoints({0, 1, 0}, {0, 0, 2}, {1, 0, 0});
  ASSERT_EQ(p.size(), 12u);
  EXPECT_EQ(p[0], Vector3(1, 1, 1.5f));
  EXPECT_EQ(p[2], Vector3(0, 1, 2)) << "middle of the front face";
  EXPECT_EQ(p[5], Vector3(1, 1, 0)) << "middle of the right face";
  EXPECT_EQ(p[8], Vector3(0, 1, -2)) << "middle of the back face";
  EXPECT_EQ(p[11], Vector3(-1, 1, 0)) << "middle of the left face";
  // Points beside a corner sit at three quarters of the half extent: 0.75 of 1 along the back face
  // here, and 0.75 of 2 = 1.5 along the right face for the first point.
  EXPECT_EQ(p[9], Vector3(-0.75f, 1, -2));
}

TEST(CoverTargetInPath, RefusesSpotsPastThePlayer) {
  struct Case {
    const char* what;
    Vector3 spot, target;
    bool inPath;
  } cases[] = {
      {"spot beyond the player, in line", {0, 0, 10}, {0, 0, 5}, true},
      {"spot beyond the player, 20 degrees off", {3.6f, 0, 9.9f}, {0, 0, 5}, true},
      {"spot beyond the player, 30 degrees off", {5, 0, 8.66f}, {0, 0, 5}, false},
      {"spot short of the player", {0, 0, 4}, {0, 0, 5}, false},
      {"spot as far as the player", {0, 0, 5}, {0, 0, 5}, true},
      {"spot behind the soldier", {0, 0, -10}, {0, 0, 5}, false},
  };
  // The soldier stands at the origin. A spot is refused when its direction is within 22.5 degrees
  // of the target's and it is at least as far away, so 20 degrees off at about 10.5 is refused and
  // 30 degrees off at 10 is kept.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CoverLookup::TargetInPath({0, 0, 0}, c.spot, c.target, 22.5f), c.inPath);
  }
}

TEST_F(Covers, ScanFindsSpotsOnTheMeshAroundActiveCoversOnly) {
  GameObject* crate = Cover({0, 0.75f, 8}, {2, 1.5f, 1});
  GameObject* hidden = Cover({8, 0.75f, 8}, {2, 1.5f, 1});
  GameObject* high = Cover({-8, 6, 8}, {2, 1.5f, 1});  // far above the floor
  Cover({0, 0.75f, -8}, {2, 1.5f, 1}, kWallLayer);     // not on a cover layer
  // Hidden before Setup, because the scan reads the active state at that moment.
  hidden->SetActive(false);
  BuildNav();
  lookup->Setup(general->coverMask);
  ASSERT_EQ(lookup->covers.size(), 2u);
  EXPECT_EQ(lookup->covers[0].get(), crate);
  EXPECT_EQ(lookup->covers[1].get(), high);
  EXPECT_EQ(lookup->coverHashCodes[0], crate->GetHashCode());
  // The crate's centre is at 0.75, yet its spots must lie near height 0: candidates are moved onto
  // the mesh.
  EXPECT_EQ(lookup->allCoverSpots[0].size(), 12u);
  for (const Vector3& s : lookup->allCoverSpots[0]) {
    EXPECT_NEAR(s.y, 0.0f, 0.3f);
    EXPECT_LT(Vector3::Distance(s, {0, 0, 8}), 2.5f);
  }
  // The high cover still holds index 1 with an empty list, so the parallel lists stay aligned.
  EXPECT_TRUE(lookup->allCoverSpots[1].empty()) << "candidates farther than the cover's height from the mesh";

  hidden->SetActive(true);
  // The soldier faces the reshown crate straight ahead at x = 8, which would make it the obvious
  // choice if it had been scanned.
  auto [id, spot] = Best({8, 0, 0}, {8, 1, 30});
  EXPECT_NE(id, hidden->GetHashCode()) << "a cover hidden at scan time is never offered";
}

TEST_F(Covers, ALookupPlacedWithTheSceneIsScannedOnceByTheFirstSoldier) {
  lookup->gameObject()->SetTag("GameController");
  Cover({0, 0.75f, 8}, {2, 1.5f, 1});
  BuildNav();
  Player({0, 0, 30});
  // Nothing here calls Setup. Creating the soldier fills the lists, so the mesh and the cover have
  // to exist before this line.
  Soldier({0, 0, 0});
  ASSERT_EQ(lookup->covers.size(), 1u);
  EXPECT_EQ(lookup->allCoverSpots[0].size(), 12u);
  Cover({8, 0.75f, 8}, {2, 1.5f, 1});
  Soldier({3, 0, 0});
  EXPECT_EQ(lookup->covers.size(), 1u) << "cover placed after the first soldier is never offered";
}

TEST_F(Covers, FilterTable) {
  GameObject* a = Cover({-3, 0.75f, 6}, {2, 1.5f, 1});
  GameObject* b = Cover({4, 0.75f, 10}, {2, 1.5f, 1});
  BuildNav();
  lookup->Setup(general->coverMask);
  const Vector3 soldier{0, 0, 0}, target{0, 1, 30};

  // An infinite position stands for a target whose place is unknown.
  auto [unknownId, unknownSpot] = Best(soldier, Vector3::positiveInfinity);
  EXPECT_EQ(unknownId, -1);
  EXPECT_TRUE(unknownSpot.IsInfinite()) << "an unknown target gives no cover";
  EXPECT_TRUE(lookup->filteredSpots.empty());

  auto [firstId, firstSpot] = Best(soldier, target);
  EXPECT_EQ(firstId, a->GetHashCode()) << "the nearer cover";
  // The cover's centre is at z = 6 and the target at z = 30, so a smaller z is the sheltered side.
  EXPECT_LT(firstSpot.z, 6.0f) << "on the side away from the player";

  auto [nextId, nextSpot] = Best(soldier, target, firstId);
  EXPECT_EQ(nextId, b->GetHashCode()) << "the cover chosen last is not offered again";
  EXPECT_LT(nextSpot.z, 10.0f);

  // There is no new scan after this. With the first cover excluded as the last one chosen, hiding
  // the second leaves no candidate.
  b->SetActive(false);
  auto [noneId, noneSpot] = Best(soldier, target, firstId);
  EXPECT_EQ(noneId, -1) << "a cover hidden since the scan is skipped";
  EXPECT_TRUE(noneSpot.IsInfinite());
}

TEST_F(Covers, ASpotWhoseLineHitsAnotherCoverFirstIsRefused) {
  GameObject* nearPlayer = Cover({0, 0.75f, 12}, {3, 1.5f, 1});
  GameObject* farBack = Cover({0, 0.75f, 8}, {3, 1.5f, 1});
  BuildNav();
  lookup->Setup(general->coverMask);
  const Vector3 target{0, 1, 40};
  // The back cover's spots between the two covers have their own cover behind them and the
  // front cover in the way; only those on its far side remain.
  auto [id, spot] = Best({0, 0, 0}, target, nearPlayer->GetHashCode());
  EXPECT_EQ(id, farBack->GetHashCode());
  for (const auto& [d, s] : lookup->filteredSpots) EXPECT_LT(s.z, 8.0f) << s.x << " " << s.z;
  // Without this check the loop above would also pass on an empty list.
  EXPECT_FALSE(lookup->filteredSpots.empty());
}

TEST_F(Covers, EqualDistancesKeepTheFirstSpot) {
  GameObject* left = Cover({-3, 0.75f, 5}, {2, 1.5f, 1});
  GameObject* right = Cover({3, 0.75f, 5}, {2, 1.5f, 1});
  // Spots placed by hand, mirror images of each other in front of each cover.
  lookup->covers = {left, right};
  lookup->coverHashCodes = {left->GetHashCode(), right->GetHashCode()};
  // Both spots are sqrt(9 + 0.25 + 9), about 4.27, from the soldier. The tie adds no second entry
  // to filteredSpots, so the order of covers decides.
  lookup->allCoverSpots = {{{-3, 0.5f, 3}}, {{3, 0.5f, 3}}};
  auto [id, spot] = Best({0, 0, 0}, {0, 1, 30});
  EXPECT_EQ(id, left->GetHashCode());
  EXPECT_EQ(spot, Vector3(-3, 0.5f, 3));
  EXPECT_EQ(lookup->filteredSpots.size(), 1u);
}

TEST_F(Covers, ACoverBeyondThePlayerHidesNothing) {
  // The soldier at z = -5 is 8 from the spot and 11 from the nearer target, so the rule on spots
  // past the player does not interfere. The spot at z = 3 sees that target after 3 units and the
  // crate's face only after 6.5.
  GameObject* crate = Cover({0, 0.75f, 10}, {2, 1.5f, 1});
  lookup->covers = {crate};
  lookup->coverHashCodes = {crate->GetHashCode()};
  lookup->allCoverSpots = {{{0, 0.75f, 3}}};
  // The player between the spot and the crate: the line from the spot reaches the player first.
  auto [id, spot] = Best({0, 0, -5}, {0, 0.75f, 6});
  EXPECT_EQ(id, -1);
  EXPECT_TRUE(lookup->filteredSpots.empty());
  // The player past the crate: the crate hides the spot from it.
  auto [hiddenId, hiddenSpot] = Best({0, 0, -5}, {0, 0.75f, 16});
  EXPECT_EQ(hiddenId, crate->GetHashCode());
  EXPECT_EQ(hiddenSpot, Vector3(0, 0.75f, 3));
}

}  // namespace
}  // namespace sl::aitest
