// The explosives of the shipped Game scene, headless, among the soldiers its missions spawn: a
// grenade thrown into a group in the barracks yard, a barrel shot with the rifle's bullet beside
// two soldiers, and the explosive car of the south-west lot hit again and again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/RegisterGameTypes.h"
#include "game/ai/CarBeng.h"
#include "game/ai/EnemyHealth.h"
#include "game/ai/ExplosiveBarrelScript.h"
#include "game/ai/StateController.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/BulletPoll.h"
#include "game/weapon/GrenadeScript.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

class ExplosivesInGame : public test::GameFixture {
 protected:
  ExplosivesInGame() {
    RegisterGameTypes();
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
  }
  ~ExplosivesInGame() override { LevelController_Korvid::runMissionOverride = 0; }

  // Loads mission m and waits for its soldiers; they stay unaware of the player.
  void Load(int m) {
    LevelController_Korvid::runMissionOverride = m;
    SceneManager::LoadScene("Game");
    app->RunFor(1.5f);
    ASSERT_TRUE(InGame::instance);
    ASSERT_FALSE(InGame::instance->AllSpawnEnemy.empty());
  }

  struct Soldier {
    ObjectRef<StateController> mind;
    ObjectRef<EnemyHealth> health;
    Vector3 at;
  };
  static std::vector<Soldier> Soldiers() {
    std::vector<Soldier> out;
    for (const ObjectRef<Transform>& t : InGame::instance->AllSpawnEnemy)
      if (t) out.push_back({t->GetComponent<StateController>(), t->GetComponent<EnemyHealth>(), t->position()});
    return out;
  }
  static bool Dead(const Soldier& s) { return !s.health || s.health->dead; }
  static bool Hurt(const Soldier& s) { return Dead(s) || s.health->health < s.health->totalHealth; }
  // Knows where the player is: it heard, was hit or was told by a neighbour.
  static bool Alerted(const Soldier& s) {
    StateController* c = s.mind.get();
    return !c || std::isfinite(c->personalTarget.x);
  }

  // The rifle's visible bullet, fired from `from` at `at`.
  static void ShootBulletAt(const Vector3& from, const Vector3& at) {
    GameObject* bullet = BulletPoll::SharedInstance ? BulletPoll::SharedInstance->GetPooledObject() : nullptr;
    ASSERT_TRUE(bullet);
    bullet->transform()->SetPosition(from);
    bullet->transform()->SetRotation(Quaternion::LookRotation(at - from));
    bullet->SetActive(true);
    bullet->GetComponent<Rigidbody>()->SetVelocity((at - from).normalized() * 400.0f);
  }

  static GameManager_Korvid& scores() { return *GameManager_Korvid::instance; }
};

TEST_F(ExplosivesInGame, AGrenadeInAGroupHitsEveryoneInItsRadiusAndTheRestAreAlerted) {
  Load(1);
  std::vector<Soldier> soldiers = Soldiers();
  // The soldier with the most others around him is the group's middle.
  auto crowd = [&](const Soldier& s) {
    return std::count_if(soldiers.begin(), soldiers.end(),
                         [&](const Soldier& o) { return Vector3::Distance(o.at, s.at) < 12.0f; });
  };
  const Soldier& middle = *std::max_element(soldiers.begin(), soldiers.end(),
                                            [&](const Soldier& a, const Soldier& b) { return crowd(a) < crowd(b); });
  for (const Soldier& s : soldiers) ASSERT_FALSE(Alerted(s)) << "unaware before";
  SniperScriptLPFP* rifle = FindObjectOfType<SniperScriptLPFP>(true);
  ASSERT_TRUE(rifle && rifle->grenadePrefab);
  // Dropped in among them from above, as a throw arrives.
  GameObject* g = rifle->grenadePrefab->Instantiate(middle.at + Vector3(1.5f, 3.0f, 0), Quaternion::Euler(90, 0, 0));
  auto* grenade = g->GetComponent<GrenadeScript>();
  grenade->throwForce = 0.0f;
  const float radius = grenade->radius;
  ObjectRef<GameObject> ref(g);
  Vector3 blast;
  // Where each soldier stands as it goes off: they walk their rounds during the fuse.
  for (int i = 0; i < 60 * 10 && ref; ++i) {
    blast = g->transform()->position();
    for (Soldier& s : soldiers)
      if (s.mind) s.at = s.mind->transform()->position();
    app->Frame();
  }
  ASSERT_FALSE(ref) << "it went off";
  // Up to the alert manager's next ping and a little more: who learnt where the player is.
  std::vector<bool> alerted(soldiers.size(), false);
  for (int f = 0; f < 90; ++f) {
    app->Frame();
    for (size_t i = 0; i < soldiers.size(); ++i) alerted[i] = alerted[i] || Alerted(soldiers[i]);
  }
  int inRadius = 0, outside = 0;
  for (size_t i = 0; i < soldiers.size(); ++i) {
    const Soldier& s = soldiers[i];
    if (Vector3::Distance(s.at, blast) < radius - 2.0f) {
      ++inRadius;
      EXPECT_TRUE(Hurt(s)) << "within the blast";
    } else if (Vector3::Distance(s.at, blast) > radius + 2.0f) {
      ++outside;
      EXPECT_TRUE(alerted[i]) << "beyond the blast, at " << Vector3::Distance(s.at, blast);
    }
  }
  EXPECT_GE(inRadius, 3);
  EXPECT_GE(outside, 1);
  EXPECT_EQ(scores().HeadshootCount, 0);
  EXPECT_GE(scores().KillCount, inRadius) << "a grenade's 100 kills a soldier outright";
}

TEST_F(ExplosivesInGame, ABarrelShotBesideTwoSoldiersKillsBothAndCountsOneBarrel) {
  Load(1);
  std::vector<Soldier> soldiers = Soldiers();
  // The two soldiers standing closest together.
  size_t a = 0, b = 1;
  for (size_t i = 0; i < soldiers.size(); ++i)
    for (size_t j = i + 1; j < soldiers.size(); ++j)
      if (Vector3::Distance(soldiers[i].at, soldiers[j].at) < Vector3::Distance(soldiers[a].at, soldiers[b].at)) {
        a = i;
        b = j;
      }
  Vector3 between = (soldiers[a].at + soldiers[b].at) * 0.5f;
  int barrelsBefore = LevelController_Korvid::instance->BarelDynamic;
  GameObject* barrel = Object::Instantiate(InGame::instance->Barel->gameObject(), between + Vector3(0, 0, -1.5f),
                                           Quaternion::identity);
  barrel->SetActive(true);
  ObjectRef<GameObject> ref(barrel);
  app->RunFor(0.5f);
  Vector3 mid = barrel->GetComponent<Collider>()->bounds().center;
  ShootBulletAt(mid + Vector3(0, 3, -20), mid);
  for (int i = 0; i < 60 && ref; ++i) app->Frame();
  ASSERT_FALSE(ref) << "the bullet set it off";
  app->RunFor(0.5f);
  EXPECT_TRUE(Dead(soldiers[a]));
  EXPECT_TRUE(Dead(soldiers[b]));
  EXPECT_EQ(scores().BarelCount, 1);
  EXPECT_EQ(LevelController_Korvid::instance->BarelDynamic, std::max(0, barrelsBefore - 1));
  EXPECT_EQ(scores().HeadshootCount, 0);
}

TEST_F(ExplosivesInGame, TheLotsCarGoesOffOnceHoweverOftenItIsHit) {
  Load(5);
  CarBeng* car = nullptr;
  for (CarBeng* c : FindObjectsOfType<CarBeng>())
    if (Vector3::Distance(c->transform()->position(), Vector3(-60, 0, -62)) < 2.0f) car = c;
  ASSERT_TRUE(car);
  ObjectRef<GameObject> wreck(car->gameObject());
  Vector3 side = car->transform()->position() + Vector3(0, 1, 0);
  // Three bullets from the firing position a few frames apart, then a grenade beside the wreck.
  Vector3 nest = LevelController_Korvid::instance->Player->position() + Vector3(0, 0.4f, 0);
  for (int shot = 0; shot < 3; ++shot) {
    ShootBulletAt(nest + (side - nest).normalized() * 2.0f, side);
    app->RunFrames(3);
  }
  app->RunFor(1.0f);
  EXPECT_EQ(scores().CarCount, 1);
  SniperScriptLPFP* rifle = FindObjectOfType<SniperScriptLPFP>(true);
  GameObject* g = rifle->grenadePrefab->Instantiate(side + Vector3(3, 2, 0), Quaternion::Euler(90, 0, 0));
  g->GetComponent<GrenadeScript>()->throwForce = 0.0f;
  app->RunFor(7.0f);
  EXPECT_EQ(scores().CarCount, 1) << "a wreck does not go off again";
  ASSERT_TRUE(wreck) << "the wreck stays";
  EXPECT_FALSE(car->enabled());
  EXPECT_TRUE(car->Particle && car->Particle->activeSelf()) << "it burns";
}

}  // namespace
}  // namespace sl::game
