// The Game scene's map variation, loaded headless from content: each start shuffles the
// quarters' pieces differently, the navigation mesh is rebuilt around them and still reaches
// every place characters are sent to, the police missions park their cars, and each mission
// keeps only its own props.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "game/RegisterGameTypes.h"
#include "game/ai/IgnoreNaviaqtor.h"
#include "game/ai/RandoomMap.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/progress/GameManager.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

// Loads the Game scene with a chosen mission and random seed, then checks where the map's pieces
// ended up and what the navigation mesh made of them. Play sets the seed and the mission before it
// requests the load, so the scene starts from both. Map looks the map object up afresh on each
// call, which matters because every Play replaces the scene. The first test compares the layouts
// of two seeds, the second compares the parked cars and the props of three missions.
class GameMapVariation : public test::GameFixture {
 protected:
  GameMapVariation() {
    RegisterGameTypes();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
  }
  ~GameMapVariation() override { LevelController_Korvid::runMissionOverride = 0; }

  void Play(int mission, uint64_t seed, float seconds) {
    Random::InitState(seed);
    LevelController_Korvid::runMissionOverride = mission;
    SceneManager::LoadScene("Game");
    app->RunFor(seconds);
  }
  static RandoomMap* Map() { return FindObjectOfType<RandoomMap>(); }
  static std::vector<const RandoomMap::Transforms*> Pieces(const RandoomMap& m) {
    return {&m.Shimal_Detal, &m.Cenub_Detal, &m.Serq_Detal, &m.Qerb_Detal};
  }
  // Where each piece stands, by its path.
  static std::map<std::string, Vector3> Layout() {
    std::map<std::string, Vector3> out;
    // The key joins the grandparent's name to the piece's own, so pieces that share a name under
    // different grandparents stay apart. Map() is dereferenced unchecked, so callers make sure
    // first that a map exists.
    for (const auto* list : Pieces(*Map()))
      for (const auto& t : *list)
        out[t->parent()->parent()->gameObject()->name() + "/" + t->gameObject()->name()] = t->position();
    return out;
  }
  static bool OnMesh(const Vector3& p) {
    // The mesh may lie up to 0.3 units away and still count, so a piece passes as off the mesh
    // only if the gap around its position is wider than that.
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas);
  }
};

TEST_F(GameMapVariation, TwoStartsOfMissionOnePlaceThePropsDifferentlyAndTheMeshReachesEverySpawnPoint) {
  std::vector<std::map<std::string, Vector3>> layouts;
  for (uint64_t seed : {11u, 12u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Play(1, seed, 1.1f);
    ASSERT_NE(Map(), nullptr);
    ASSERT_EQ(InGame::instance->randomMap.get(), Map());
    layouts.push_back(Layout());
    std::string line = "seed " + std::to_string(seed) + ":";
    for (const auto& [name, p] : layouts.back())
      line += " " + name + " (" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.z)) + ")";
    Debug::Log(line);

    // The mesh was rebuilt around the pieces where they stand now.
    for (const auto& [name, p] : layouts.back()) EXPECT_FALSE(OnMesh(p)) << name << " stands on open mesh";
    // One common start for all paths: if every point can be reached from here, the points are also
    // connected with each other.
    const Vector3 market(0, 0, 0);
    for (const AiPlayerPack& g : InGame::instance->AI_PlayerPack)
      for (const auto& point : g.SpawnPointEnemy) {
        SCOPED_TRACE(point->gameObject()->name() + " of " + point->parent()->gameObject()->name());
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(market, point->position(), path, NavMesh::AllAreas));
        // The status rules out a partial route, and the last corner rules out one that ends more
        // than 0.5 units from the point.
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        EXPECT_LT(Vector3::Distance(path.corners.back(), point->position()), 0.5f);
      }
  }
  int moved = 0;
  // A shift of half a unit or less does not count as a move. at() throws on an unknown key, so
  // both layouts must hold the same pieces.
  for (const auto& [name, p] : layouts[0]) moved += Vector3::Distance(p, layouts[1].at(name)) > 0.5f ? 1 : 0;
  EXPECT_GE(moved, 3) << "different seeds, different layouts";
}

TEST_F(GameMapVariation, ThePoliceMissionsParkThreeCarsAndEachMissionKeepsOnlyItsOwnProps) {
  // Missions 1 and 4 cover the case with the cars switched off, mission 7 the one with them
  // parked.
  for (int mission : {1, 4, 7}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    Play(mission, 5, 0.5f);
    RandoomMap* map = Map();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->Police_list.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      GameObject* car = map->Police_list[i]->gameObject();
      EXPECT_EQ(car->activeSelf(), mission == 7) << car->name();
      if (mission == 7) {
        // Car i belongs to point i, and the comparison is exact.
        EXPECT_EQ(car->transform()->position(), map->Police_list_point[i]->position());
      }
    }
    int own = 0;
    // The true argument brings in inactive props as well; without it the hidden ones of other
    // missions would go unchecked.
    for (IgnoreNaviaqtor* prop : FindObjectsOfType<IgnoreNaviaqtor>(true)) {
      EXPECT_EQ(prop->gameObject()->activeSelf(), prop->gameMission == mission) << prop->gameObject()->name();
      own += prop->gameMission == mission ? 1 : 0;
    }
    EXPECT_GE(own, 1) << "every mission shown here has props of its own";
  }
}

}  // namespace
}  // namespace sl::game
