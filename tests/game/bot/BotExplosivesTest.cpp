// The bot and the explosives on the shooting range: it shoots a barrel that has enemies around
// it before a nearer lone soldier, throws a grenade over a wall onto a group of soldiers in cover
// behind it (and keeps it for a group with no one else near), and the throw's arc reaches the
// point it is for; a shot that would set off an explosive beside a civilian is held.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/RegisterGameTypes.h"
#include "game/ai/EnemyHealth.h"
#include "game/ai/StateController.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/BotExplosives.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/TargetScript.h"
#include "tests/game/GameFixture.h"

namespace sl::game::test {

// A character that is not an enemy.
class Onlooker : public HealthManager {
  SL_OBJECT(Onlooker, HealthManager)
 public:
  int hits = 0;
  void TakeDamage(const Vector3&, const Vector3&, float, Collider*, GameObject*) override { ++hits; }
};
inline void Onlooker::Reflect(TypeBuilder<Onlooker>&) {}

namespace {

class BotExplosivesTest : public sl::test::GameFixture {
 protected:
  BotExplosivesTest() {
    RegisterGameTypes();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    PlayerPrefs::SetInt("GrenadeCount", 2);
    SceneManager::LoadScene("Range");
    app->RunFrames(2);
    soldier = Content::LoadTemplate("prefabs/Soldier.json");
    barrel = Content::LoadTemplate("prefabs/ExplosiveBarrel.json");
    EXPECT_TRUE(soldier && barrel);
    counters = GameObject::Create("GameManager_Korvid")->AddComponent<GameManager_Korvid>();
    for (TargetScript* t : FindObjectsOfType<TargetScript>()) t->gameObject()->SetActive(false);
  }

  // A soldier standing still (its machine off) facing the tower.
  ObjectRef<EnemyHealth> Soldier(const Vector3& feet) {
    GameObject* go = soldier->Instantiate(feet, Quaternion::Euler(0, 180, 0));
    go->GetComponent<StateController>()->aiActive = false;
    return go->GetComponent<EnemyHealth>();
  }
  static bool Down(const ObjectRef<EnemyHealth>& h) { return !h.get() || h->dead; }

  AutoPlayer* Bot() {
    auto owned = std::make_unique<AutoPlayer>(1.0f, 3);
    AutoPlayer* bot = owned.get();
    app->AddSubsystem(std::move(owned));
    return bot;
  }

  std::shared_ptr<Template> soldier, barrel;
  GameManager_Korvid* counters = nullptr;
};

TEST_F(BotExplosivesTest, ABarrelAmongEnemiesGoesBeforeANearerLoneSoldier) {
  ObjectRef<EnemyHealth> lone = Soldier({-4, 0, 45});
  ObjectRef<EnemyHealth> left = Soldier({2, 0, 80}), right = Soldier({6, 0, 81});
  barrel->Instantiate(Vector3(4, 0, 79), Quaternion::identity);
  app->RunFrames(2);
  AutoPlayer* bot = Bot();
  for (int i = 0; i < 60 * 20 && counters->BarelCount == 0; ++i) app->Frame();
  EXPECT_EQ(counters->BarelCount, 1);
  EXPECT_EQ(bot->barrelShots(), 1);
  EXPECT_FALSE(Down(lone)) << "the barrel came first";
  app->RunFor(1.0f);
  EXPECT_TRUE(Down(left));
  EXPECT_TRUE(Down(right));
  EXPECT_EQ(counters->HeadshootCount, 0) << "the blast's kills are body kills";
}

// The struck object may be an explosive itself or one of its parts; the blast it would start is
// weighed against the civilians around it.
TEST_F(BotExplosivesTest, AShotWouldSetOffAnExplosiveOnlyWhenACivilianStandsWithinItsBlast) {
  struct Case {
    const char* what;
    const char* prefab;  // what the shot strikes; a plain wall when null
    float civilianAt;    // from it, along x [Units: world]; 0 for no civilian
    bool held;
  } cases[] = {
      {"a barrel beside a civilian", "prefabs/ExplosiveBarrel.json", 10.0f, true},
      {"a barrel with the civilian far", "prefabs/ExplosiveBarrel.json", 30.0f, false},
      {"a car beside a civilian, struck on a part", "prefabs/ExplosiveCar.json", 12.0f, true},
      {"a car with nobody near", "prefabs/ExplosiveCar.json", 0.0f, false},
      {"a gas tank beside a civilian", "prefabs/GasTank.json", 10.0f, true},
      {"a gas tank with the civilian far", "prefabs/GasTank.json", 30.0f, false},
      {"a wall beside a civilian", nullptr, 1.5f, false},
  };
  const Vector3 at{0, 0, 60};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectRef<GameObject> struck;
    if (c.prefab) {
      std::shared_ptr<Template> t = Content::LoadTemplate(c.prefab);
      ASSERT_NE(t, nullptr);
      struck = t->Instantiate(at, Quaternion::identity);
    } else {
      struck = GameObject::Create("Wall");
      struck->transform()->SetPosition(at);
      struck->AddComponent<BoxCollider>()->SetSize({4, 2, 0.5f});
    }
    ObjectRef<GameObject> civilian;
    if (c.civilianAt > 0.0f)
      civilian = Content::LoadTemplate("prefabs/Civilian.json")->Instantiate(at + Vector3{c.civilianAt, 0, 0}, Quaternion::identity);
    app->RunFrames(2);
    ASSERT_TRUE(struck);
    // The deepest collider of the object: a part where it has parts.
    std::vector<Collider*> colliders = struck->GetComponentsInChildren<Collider>();
    ASSERT_FALSE(colliders.empty());
    EXPECT_EQ(BotExplosives::SetsOffNearFriend(colliders.back()), c.held);
    EXPECT_FALSE(BotExplosives::SetsOffNearFriend(nullptr));
    if (struck) Object::DestroyImmediate(struck.get());
    if (civilian) Object::DestroyImmediate(civilian.get());
  }
}

struct GroupCase {
  const char* name;
  int hidden;      // soldiers of the three behind the wall; the others stand beside it
  bool onlooker;   // a character who is not an enemy stands near them
  int thrown;      // grenades the bot throws
};

class GroupTable : public BotExplosivesTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupTable, AGrenadeGoesOverTheWallToAGroupInCoverWithNoOneElseNear) {
  const GroupCase& c = GetParam();
  // A wall the rifle cannot shoot past, from the tower, with soldiers close behind it.
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 1.1f, 52.5f});
  wall->AddComponent<BoxCollider>()->SetSize({14, 2.2f, 0.5f});
  std::vector<ObjectRef<EnemyHealth>> group;
  const Vector3 behind[] = {{-3, 0, 55}, {1, 0, 57}, {4, 0, 54}};
  for (int i = 0; i < 3; ++i) group.push_back(Soldier(i < c.hidden ? behind[i] : Vector3(10.0f + 2.0f * i, 0, 55)));
  if (c.onlooker) {
    GameObject* go = GameObject::Create("Onlooker");
    go->transform()->SetPosition({9, 1, 60});
    go->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    go->AddComponent<Onlooker>();
  }
  app->RunFrames(2);
  AutoPlayer* bot = Bot();
  app->RunFor(6.0f);
  EXPECT_EQ(bot->grenades(), c.thrown);
  EXPECT_EQ(PlayerPrefs::GetInt("GrenadeCount"), 2 - c.thrown);
  if (c.thrown) {
    // Its flight and fuse: the soldiers behind the wall fall to the blast, as body kills.
    app->RunFor(8.0f);
    for (const auto& s : group) EXPECT_TRUE(Down(s));
    EXPECT_EQ(counters->KillCount, c.hidden);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupTable,
                         ::testing::Values(GroupCase{"ThreeInCover", 3, false, 1}, GroupCase{"TwoInCover", 2, false, 0},
                                           GroupCase{"OnlookerNear", 3, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThrowPitch, TheArcPassesThroughThePoint) {
  struct Case {
    Vector3 from, to;
    float speed;
    bool reachable;
  };
  const float g = 9.81f;
  for (Case c : {Case{{0, 17, 0}, {0, 0, 70}, 40, true}, Case{{0, 9, 0}, {30, 0, 50}, 40, true},
                 Case{{0, 0, 0}, {0, 5, 40}, 30, true}, Case{{0, 0, 0}, {0, 0, 200}, 40, false}}) {
    float pitch = 0.0f;
    ASSERT_EQ(BotExplosives::ThrowPitch(c.from, c.to, c.speed, g, pitch), c.reachable);
    if (!c.reachable) continue;
    Vector3 flat = c.to - c.from;
    flat.y = 0.0f;
    float d = flat.magnitude(), r = pitch * Mathf::Deg2Rad;
    float t = d / (c.speed * std::cos(r));
    float y = c.from.y + c.speed * std::sin(r) * t - 0.5f * g * t * t;
    EXPECT_NEAR(y, c.to.y, 0.05f) << d;
    EXPECT_LT(pitch, 45.0f) << "the flatter arc";
  }
}

}  // namespace
}  // namespace sl::game::test
