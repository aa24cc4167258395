// The map variation: decoration pieces trading places with slot markers in four quarters, the
// police units of missions 7 and 8, the navigation rebuild that follows, the mission-bound
// props, the rebuild component with its debug keys, and the spawn point lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/RegisterNavigationTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "game/ai/IgnoreNaviaqtor.h"
#include "game/ai/NavMeshEdit.h"
#include "game/ai/RegisterAiTypes.h"
#include "game/ai/RandoomMap.h"
#include "game/ai/SpawnPointGizmo.h"
#include "game/progress/GameManager.h"
#include "tests/game/GameFixture.h"

namespace sl::game {

// Counts the rebuild requests the map object receives.
class MakingCounter : public Component {
  SL_OBJECT(MakingCounter, Component)

 public:
  int made = 0;
  void Making() { ++made; }
};
// Registered under the same name as NavMeshEdit's method, so a call by name on the map object
// reaches the counter without the map being handed a reference to it.
inline void MakingCounter::Reflect(TypeBuilder<MakingCounter>& t) { t.Method("Making", &MakingCounter::Making); }

namespace {

using Transforms = RandoomMap::Transforms;

class TownMap : public test::GameFixture {
 protected:
  TownMap() {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterAiTypes();
    TypeRegistry::Instance().Register<MakingCounter>();
  }

  // Objects stand 10 apart along x, and z marks the row: four pieces at z 50 are at x 0, 10, 20
  // and 30. Callers give each row its own z, so a position tells which row it came from.
  static Transforms Row(const std::string& name, int n, float z) {
    Transforms out;
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create(name + " " + std::to_string(i));
      go->transform()->SetPosition(Vector3(static_cast<float>(i) * 10.0f, 0.0f, z));
      out.emplace_back(go->transform());
    }
    return out;
  }
  // Sorting drops the link between an object and its place, so two results are equal when the same
  // places are taken, whoever stands there. Duplicates stay in, so two objects on one spot would
  // show. The entries are dereferenced unchecked and must still exist.
  static std::vector<Vector3> Places(const Transforms& a, const Transforms& b = {}) {
    std::vector<Vector3> out;
    for (const Transforms* list : {&a, &b})
      for (const auto& t : *list) out.push_back(t->position());
    std::sort(out.begin(), out.end(), [](const Vector3& p, const Vector3& q) {
      return p.x != q.x ? p.x < q.x : p.z < q.z;
    });
    return out;
  }

  // A map object, created inactive so its fields can be set before it wakes.
  RandoomMap* Map(bool shuffle) {
    GameObject* go = GameObject::Create("Map");
    go->SetActive(false);
    // Each call points the shared counter at the new object's component, so a test reads the count
    // of the map it made last, starting from 0.
    counter = go->AddComponent<MakingCounter>();
    auto* map = go->AddComponent<RandoomMap>();
    map->ChanegeLevel = shuffle;
    return map;
  }

  MakingCounter* counter = nullptr;
};

TEST_F(TownMap, PiecesTradePlacesWithSlotsSoEveryPlaceStaysTakenAndSlotsMayRepeat) {
  bool pieceOnAPiecesPlace = false;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    Transforms slots = Row("Slot", 4, 0.0f), pieces = Row("Piece", 4, 50.0f);
    std::vector<Vector3> before = Places(slots, pieces);
    std::vector<Vector3> piecePlaces = Places(pieces);
    RandoomMap::ShuffleQuarter(slots, pieces);
    EXPECT_EQ(Places(slots, pieces), before) << "the pieces and markers only trade places";
    // Example of a repeated slot: the first piece swaps with the slot at z 0 and its marker goes
    // to z 50. A second piece drawing that slot swaps with the marker where it is now, and so
    // lands on the first piece's old place. Thirty seeds give this room to occur.
    for (const auto& p : pieces)
      if (std::count(piecePlaces.begin(), piecePlaces.end(), p->position())) pieceOnAPiecesPlace = true;
    for (const auto& t : slots) Object::Destroy(t->gameObject());
    for (const auto& t : pieces) Object::Destroy(t->gameObject());
    app->Frame();
  }
  EXPECT_TRUE(pieceOnAPiecesPlace) << "a slot drawn twice puts a piece where another piece stood";
}

TEST_F(TownMap, AQuarterWithFewerPiecesThanSlotsMovesOnlyItsPiecesAndSkipsGoneOnes) {
  Transforms slots = Row("Slot", 5, 0.0f), pieces = Row("Piece", 2, 50.0f);
  std::vector<Vector3> before = Places(slots, pieces);
  RandoomMap::ShuffleQuarter(slots, pieces);
  EXPECT_EQ(Places(slots, pieces), before);
  for (const auto& p : pieces) EXPECT_EQ(p->position().z, 0.0f) << "each piece went to a slot";

  // More pieces than slots: the extra pieces stay; a destroyed entry is passed over.
  Transforms few = Row("Few", 1, 100.0f), many = Row("Many", 3, 150.0f);
  Vector3 third = many[2]->position();
  // Destroyed at once, so the list holds a dead entry when the shuffle runs. With one slot, the
  // first piece alone has a partner and goes to z 100; the third keeps its place.
  Object::DestroyImmediate(many[1]->gameObject());
  RandoomMap::ShuffleQuarter(few, many);
  EXPECT_EQ(many[0]->position().z, 100.0f);
  EXPECT_EQ(many[2]->position(), third);
  // No check follows these calls: they show that an empty list on either side returns without an
  // element being read.
  RandoomMap::ShuffleQuarter({}, many);
  RandoomMap::ShuffleQuarter(few, {});
}

TEST_F(TownMap, EveryMissionRebuildsTheNavigationAndOnlyMissionsSevenAndEightBringOutThePolice) {
  for (int mission = 1; mission <= 8; ++mission) {
    for (bool shuffle : {false, true}) {
      SCOPED_TRACE("mission " + std::to_string(mission) + (shuffle ? ", shuffling" : ", shuffling off"));
      GameManager::SetMissionCount(mission);
      RandoomMap* map = Map(shuffle);
      map->Shimal_Point = Row("Slot", 3, 0.0f);
      map->Shimal_Detal = Row("Piece", 3, 50.0f);
      std::vector<Vector3> pieces = Places(map->Shimal_Detal);
      map->Police_list = Row("Police", 4, 200.0f);
      for (const auto& p : map->Police_list) p->gameObject()->SetActive(false);
      // Three places for four units: the fourth has no place and must stay inactive. All units
      // were switched off above, so an active one was brought out by the map when it woke.
      map->Police_list_point = Row("Police Place", 3, 300.0f);
      map->gameObject()->SetActive(true);

      bool police = mission == 7 || mission == 8;
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map->Police_list[i]->gameObject()->activeSelf(), police) << i;
        if (police) {
          EXPECT_EQ(map->Police_list[i]->position(), map->Police_list_point[i]->position()) << i;
        }
      }
      EXPECT_FALSE(map->Police_list[3]->gameObject()->activeSelf()) << "three units at most";
      if (!shuffle) {
        EXPECT_EQ(Places(map->Shimal_Detal), pieces) << "the decoration stays";
      }

      // Checks at 0.05 and 0.15 seconds bracket the 0.1 second delay. The count must be one with
      // shuffling on or off and with or without police, so the request does not depend on anything
      // having moved.
      app->RunFor(0.05f);
      EXPECT_EQ(counter->made, 0);
      app->RunFor(0.1f);
      EXPECT_EQ(counter->made, 1) << "one rebuild 0.1 s after the change";
      Object::Destroy(map->gameObject());
      app->Frame();
    }
  }
}

TEST_F(TownMap, FewerPoliceThanThreePlacesWhatThereIs) {
  GameManager::SetMissionCount(7);
  RandoomMap* map = Map(false);
  map->Police_list = Row("Police", 2, 200.0f);
  // The unit and place lists both limit the pairing: with two units and one place, index 0 alone
  // has a partner. The second unit must not be put on the first one's place.
  map->Police_list_point = Row("Police Place", 1, 300.0f);
  map->gameObject()->SetActive(true);
  EXPECT_EQ(map->Police_list[0]->position(), map->Police_list_point[0]->position());
  EXPECT_NE(map->Police_list[1]->position(), map->Police_list_point[0]->position());
}

TEST_F(TownMap, AReshuffleRebuildsAtOnceAndAgainAfterATenthOfASecond) {
  RandoomMap* map = Map(true);
  map->Serq_Point = Row("Slot", 3, 0.0f);
  map->Serq_Detal = Row("Piece", 3, 50.0f);
  map->gameObject()->SetActive(true);
  app->RunFor(0.5f);
  ASSERT_EQ(counter->made, 1);

  // The map clears this request as it serves it; left set, it would reshuffle on each frame. The
  // wake-up rebuild has already been counted, so the count goes from 1 to 2 at once, to 3 after
  // the delay, and then stays there.
  map->Reverse = true;
  app->Frame();
  EXPECT_FALSE(map->Reverse);
  EXPECT_EQ(counter->made, 2) << "at once";
  app->RunFor(0.05f);
  EXPECT_EQ(counter->made, 2);
  app->RunFor(0.1f);
  EXPECT_EQ(counter->made, 3) << "and 0.1 s later";
  app->RunFor(1.0f);
  EXPECT_EQ(counter->made, 3);
}

TEST_F(TownMap, AMissionBoundPropStaysOnlyInItsOwnMission) {
  for (int mission = 1; mission <= 8; ++mission) {
    SCOPED_TRACE(mission);
    GameManager::SetMissionCount(mission);
    GameObject* prop = GameObject::Create("Landing Beacon");
    prop->SetActive(false);
    prop->AddComponent<IgnoreNaviaqtor>()->gameMission = 3;
    prop->SetActive(true);
    EXPECT_EQ(prop->activeSelf(), mission == 3);
  }
}

// A floor with a crate that the navigation build leaves a hole for.
class MapRebuild : public TownMap {
 protected:
  MapRebuild() {
    auto box = [](const char* name, const Vector3& at, const Vector3& size, int area) {
      GameObject* go = GameObject::Create(name);
      go->transform()->SetPosition(at);
      auto* s = go->AddComponent<NavMeshSource>();
      s->size = size;
      s->area = area;
      return go;
    };
    // With sizes centred on the positions, the floor's top is at y 0 and the crate stands on it,
    // covering x from -7.5 to -4.5. The places the tests sample are therefore at y 0.
    box("Floor", Vector3(0, -0.5f, 0), Vector3(30, 1, 30), NavMeshSource::kWalkable);
    crate = box("Crate", Vector3(-6, 1, 0), Vector3(3, 2, 3), NavMeshSource::kNotWalkable);
    GameObject* go = GameObject::Create("Map");
    surface = go->AddComponent<NavMeshSurface>();
    edit = go->AddComponent<NavMeshEdit>();
    edit->navMeshSurface = surface;
    app->RunFrames(2);
  }
  static bool Walkable(const Vector3& p) {
    NavMeshHit hit;
    // The 0.3 search range must stay well below the crate's half width of 1.5. A wider search from
    // the middle of the hole could reach the mesh beside it and report the spot as walkable.
    return NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas);
  }
  GameObject* crate = nullptr;
  NavMeshSurface* surface = nullptr;
  NavMeshEdit* edit = nullptr;
};

TEST_F(MapRebuild, MakingRebuildsTheMeshAroundWhereThePropsNowStand) {
  const Vector3 oldPlace(-6, 0, 0), newPlace(6, 0, 0);
  ASSERT_FALSE(Walkable(oldPlace));
  ASSERT_TRUE(Walkable(newPlace));
  crate->transform()->SetPosition(Vector3(6, 1, 0));
  edit->Making();
  EXPECT_TRUE(Walkable(oldPlace));
  EXPECT_FALSE(Walkable(newPlace));
}

TEST_F(MapRebuild, TheDebugKeysWorkOnlyWhenSwitchedOn) {
  // Press and release get a frame each, so both a key-down and a key-up can be noticed.
  auto tap = [this](KeyCode key) {
    InputScript::Live().Press(key);
    app->Frame();
    InputScript::Live().Release(key);
    app->Frame();
  };
  for (bool debugKeys : {false, true}) {
    SCOPED_TRACE(debugKeys ? "debug keys on" : "debug keys off");
    edit->debugKeys = debugKeys;
    // Each round starts with a mesh. With the keys off it survives Shift, is removed by hand, and
    // Space must not bring it back. With them on, Shift drops it and Space builds it again; the
    // removal in between makes sure that Space did the building.
    surface->BuildNavMesh();
    // Left Shift is the rifle's run key: releasing it must not drop the mesh in play.
    tap(KeyCode::LeftShift);
    EXPECT_EQ(surface->hasData(), !debugKeys);
    surface->RemoveData();
    tap(KeyCode::Space);
    EXPECT_EQ(surface->hasData(), debugKeys);
  }
}

TEST_F(TownMap, ALiftRequestRaisesTheSpawnPointOnce) {
  GameObject* go = GameObject::Create("Spawn Point");
  go->transform()->SetPosition(Vector3(4, 0, 2));
  auto* gizmo = go->AddComponent<SpawnPointGizmo>();
  gizmo->metr = 1.5f;
  app->RunFrames(2);
  EXPECT_EQ(go->transform()->position(), Vector3(4, 0, 2));
  gizmo->position = true;
  // Three frames for one request: a lift repeated on each frame would end at 4.5 instead of 1.5.
  app->RunFrames(3);
  EXPECT_EQ(go->transform()->position(), Vector3(4, 1.5f, 2));
  EXPECT_FALSE(gizmo->position);
}

}  // namespace
}  // namespace sl::game
