// Mission set-up: the player's spawn, the mission table, when counts are drawn, the time
// limit's additions, police targets and the debug mission override.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/shop/BadgeShop.h"
#include "game/shop/GunsShop.h"
#include "game/shop/ShopStore.h"
#include "tests/game/mission/MissionFixture.h"

namespace sl::game::test {
namespace {

using MissionSetupTest = MissionFixture;

TEST_F(MissionSetupTest, PlayerIsPlacedInactiveAndCharactersComeOneSecondLater) {
  Begin(3);
  app->RunFor(0.9f);
  ASSERT_TRUE(lc->Player);
  GameObject* player = lc->Player->gameObject();
  EXPECT_EQ(player->name(), "Player");
  EXPECT_FALSE(player->activeSelf());
  // Missions count from one and spawn points from zero, so mission 3 uses index 2.
  EXPECT_EQ(lc->Player->position(), lc->PlayerSpawnPoint[2]->position());
  EXPECT_EQ(lc->Mission, 3);
  EXPECT_EQ(director->AllSpawnEnemyCount, 0);
  app->RunFor(0.2f);
  EXPECT_GT(director->AllSpawnEnemyCount, 0);
  EXPECT_FALSE(lc->StartMenuPanel->activeSelf());
  app->RunFor(0.5f);
  EXPECT_TRUE(lc->StartMenuPanel->activeSelf());
}

TEST_F(MissionSetupTest, ShopsGetThePlayersSlotsAndSetUpOnceThePlayerExists) {
  // The player template's rifle and badge holder.
  auto* model = playerTemplate->AddComponent<StoreModel>();
  // The receiver is a child of the template, so the spawned player has a renderer of its own and
  // the two can be compared at the end.
  model->_meshRender = GameObject::Create("Receiver", playerTemplate->transform())->AddComponent<MeshRenderer>();
  auto* holder = playerTemplate->AddComponent<StoreBadge>();
  holder->BadgeParrent = GameObject::Create("Holder", playerTemplate->transform());
  holder->BadgeItems.emplace_back(GameObject::Create("Badge", holder->BadgeParrent->transform()));
  // The holder starts inactive, so finding it active on the spawned player later means that the
  // badge refresh switched it on.
  holder->BadgeParrent->SetActive(false);
  auto* guns = GameObject::Create("Weapon Shop")->AddComponent<GunsShop>();
  guns->_GunList.push_back(GunsList{});
  guns->_GunList[0].Skin = Material::Lit(Color::red);
  auto* badges = GameObject::Create("Badge Shop")->AddComponent<BadgeShop>();
  badges->_BadgeList.push_back(BadgeList{});
  badges->_StoreBadgePlayer = holder;  // a slot still on the template's holder
  // Ownership and equipment are stored before Begin, so they are already in place when the shops
  // are set up. Index 0 is the one entry each shop list has.
  ShopStore::SetEquippedWeapon(0);
  ShopStore::SetBadgeOwned(0);
  ShopStore::SetEquippedBadge(0);
  lc->_gunshop = guns;
  lc->_badgeShop = badges;
  Begin(2);
  app->RunFrames(1);
  GameObject* player = lc->Player->gameObject();
  auto* spawned = player->GetComponent<StoreModel>();
  EXPECT_EQ(guns->StoreModelPlayer.get(), spawned);
  EXPECT_EQ(badges->_StoreBadgePlayer.get(), player->GetComponent<StoreBadge>());
  // Both refreshes ran on the spawned player, not on the template.
  EXPECT_EQ(spawned->_meshRender->sharedMaterial(), guns->_GunList[0].Skin.get());
  // A refresh that went through the template's component would paint this renderer too.
  EXPECT_NE(model->_meshRender->sharedMaterial(), guns->_GunList[0].Skin.get());
  EXPECT_TRUE(player->GetComponent<StoreBadge>()->BadgeParrent->activeSelf());
  EXPECT_FALSE(holder->BadgeParrent->activeSelf());
}

// One row of the mission table. The pairs hold an index into AI_PlayerPack and the number of
// characters expected from that group, and the slots are indices into MissionUi in the order
// EnabledSlots returns them. Totals are not stored, because the test adds them up from the pairs.
struct TableCase {
  int mission;
  std::vector<std::pair<int, int>> enemies;   // (group, spawned) into AllSpawnEnemy
  std::vector<std::pair<int, int>> civilians;
  std::vector<std::pair<int, int>> police;
  std::vector<int> slots;
  bool alarm;
  bool timed;
};

// GoogleTest finds this overload by the type's namespace and prints the mission number when a case
// fails, where it would otherwise dump the struct's bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << "mission " << c.mission; }

// The shared fixture takes no parameter of its own, so the interface is mixed in here to provide
// GetParam.
class MissionTable : public MissionFixture, public ::testing::WithParamInterface<TableCase> {};

// Every group counts {2} except the civilian groups, {1, 4, ...}: civilians take the first count.
TEST_P(MissionTable, SpawnsTheKindsAndCountsOfTheMission) {
  const TableCase& c = GetParam();
  BeginAndSpawn(c.mission);
  int enemies = 0, civilians = 0, police = 0;
  for (auto [g, n] : c.enemies) {
    EXPECT_EQ(CountFromGroup(director->AllSpawnEnemy, g), n) << "group " << g;
    enemies += n;
  }
  for (auto [g, n] : c.civilians) {
    EXPECT_EQ(CountFromGroup(director->AllSpawnCivil, g), n) << "group " << g;
    civilians += n;
  }
  for (auto [g, n] : c.police) {
    EXPECT_EQ(CountFromGroup(director->AllSpawnPolice, g), n) << "group " << g;
    police += n;
  }
  // The sums also catch characters from a group the row does not name, since the list would then
  // be longer than the named groups together. Mission 1 expects 2 + 2 + 2 = 6.
  EXPECT_EQ(director->AllSpawnEnemyCount, enemies);
  EXPECT_EQ(static_cast<int>(director->AllSpawnEnemy.size()), enemies);
  EXPECT_EQ(director->AllSpawnCivilCount, civilians);
  EXPECT_EQ(static_cast<int>(director->AllSpawnCivil.size()), civilians);
  EXPECT_EQ(director->AllSpawnPoliceCount, police);
  EXPECT_EQ(EnabledSlots(), c.slots);
  for (int k : c.slots) EXPECT_TRUE(lc->MissionUi[k].MissionUi->activeSelf()) << "slot " << k;
  EXPECT_EQ(director->AlarmEnemy, c.alarm);
  EXPECT_EQ(lc->TimerBool, c.timed);
  // Mission 2, the one row with the alarm set, also lists its six soldiers here; the other
  // missions must leave this list empty.
  EXPECT_EQ(static_cast<int>(director->AllSpawnEnemyRealTime.size()), c.mission == 2 ? enemies : 0);
  for (auto* list : {&director->AllSpawnEnemy, &director->AllSpawnCivil, &director->AllSpawnPolice})
    for (auto& t : *list) EXPECT_TRUE(t->gameObject()->activeSelf()) << t->gameObject()->name();
}

// Mission 4 expects four from group 12 although the group's count is 2: two are commanders and two
// are not, as the test of the ship's landing checks. The lambda turns the mission number into the
// test's name, such as Mission4.
INSTANTIATE_TEST_SUITE_P(
    AllMissions, MissionTable,
    ::testing::Values(TableCase{1, {{0, 2}, {3, 2}, {6, 2}}, {}, {}, {0}, false, false},
                      TableCase{2, {{1, 2}, {4, 2}, {7, 2}}, {}, {}, {6}, true, false},
                      TableCase{3, {{9, 2}}, {{10, 1}}, {}, {3, 5}, false, true},
                      TableCase{4, {{12, 4}}, {{11, 1}}, {}, {4}, false, false},
                      TableCase{5, {{2, 2}, {5, 2}, {8, 2}}, {}, {}, {0, 5}, false, true},
                      TableCase{6, {{9, 2}}, {{13, 1}}, {}, {3, 5}, false, true},
                      TableCase{7, {{16, 2}}, {{14, 1}}, {{17, 2}}, {0}, false, false},
                      TableCase{8, {{16, 2}}, {{15, 1}}, {{17, 2}}, {4}, false, false},
                      // A saved mission beyond the table is replaced by the first.
                      TableCase{9, {{0, 2}, {3, 2}, {6, 2}}, {}, {}, {0}, false, false}),
    [](const auto& info) { return "Mission" + std::to_string(info.param.mission); });

TEST_F(MissionSetupTest, SoldiersAimAtThePlayerAndPatrolTheirGroupsPoints) {
  BeginAndSpawn(1);
  for (auto& t : director->AllSpawnEnemy) {
    auto* sc = t->gameObject()->GetComponent<StateController>();
    ASSERT_TRUE(sc);
    EXPECT_EQ(sc->aimTarget.get(), lc->Player.get());
    // The second character of the name is the group's digit. One digit is enough for mission 1,
    // which uses groups 0, 3 and 6; a name from group 12 would be read as group 1.
    int g = t->gameObject()->name()[1] - '0';
    EXPECT_EQ(sc->patrolWayPoints, director->AI_PlayerPack[g].SpawnPointEnemy);
    auto& points = director->AI_PlayerPack[g].SpawnPointEnemy;
    // The point is drawn at random, so a soldier may stand on whichever of its group's points was
    // drawn.
    EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                            [&](auto& p) { return p->position() == t->position(); }));
  }
}

TEST_F(MissionSetupTest, AliensLandTheShipAndCommandersStandOnTheCiviliansPoint) {
  BeginAndSpawn(4);
  Transform* ufo = director->UFOParent.get();
  EXPECT_TRUE(ufo->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(ufo->position().y, 13.41f);
  // The landing point is random too, so the check is for the line on which the group's points lie,
  // where x - 110 equals z - 100.
  EXPECT_FLOAT_EQ(ufo->position().z - 100.0f, ufo->position().x - 110.0f);  // one of group 11's points
  // SpawnUfo indexes the points of both group 11 and group 12, so the two lists have to match
  // entry for entry.
  Vector3 civilPoint = director->AI_PlayerPack[11].SpawnPointEnemy[lc->SpawnUfo]->position();
  Vector3 commanderPoint = director->AI_PlayerPack[12].SpawnPointEnemy[lc->SpawnUfo]->position();
  EXPECT_EQ(director->AllSpawnCivil[0]->position(), civilPoint);
  int commanders = 0;
  for (auto& t : director->AllSpawnEnemy) {
    auto* at = t->gameObject()->GetComponent<AutoTarget>();
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test.
    if (t->gameObject()->name().rfind("G12T1", 0) == 0) {
      ++commanders;
      EXPECT_EQ(t->position(), commanderPoint);
      // The size is asserted before the first element is read. Exactly one entry also shows that a
      // commander has the civilian as its sole target, while the others keep the group's points.
      ASSERT_EQ(at->autotarget.size(), 1u);
      EXPECT_EQ(at->autotarget[0].get(), director->AllSpawnCivil[0].get());
    } else {
      EXPECT_EQ(at->autotarget, director->AI_PlayerPack[12].SpawnPointEnemy);
    }
  }
  EXPECT_EQ(commanders, 2);
  EXPECT_EQ(lc->ufoCo, 2);
}

TEST_F(MissionSetupTest, MissionEightAttackersStartAtTheCivilianAndPoliceChaseTheFirstAttacker) {
  BeginAndSpawn(8);
  Transform* civil = director->AllSpawnCivil[0].get();
  for (auto& t : director->AllSpawnEnemy) {
    EXPECT_EQ(t->position(), civil->position());
    // The civilian is looked for at the end of the list, so targets in front of it are allowed.
    EXPECT_EQ(t->gameObject()->GetComponent<AutoTarget>()->autotarget.back().get(), civil);
  }
  // Both officers get attacker 0 here, unlike mission 7, where the officers take the attackers in
  // turn.
  for (auto& t : director->AllSpawnPolice)
    EXPECT_EQ(t->gameObject()->GetComponent<AutoTarget>()->autotarget.back().get(),
              director->AllSpawnEnemy[0].get());
}

// Replays the draws the mission's set-up makes: the three counts first in missions 1, 2 and
// 5, each group's count just before it spawns otherwise; one point draw per character.
std::map<int, int> ExpectedCounts(int mission, const std::vector<AiPlayerPack>& packs) {
  std::map<int, int> out;
  auto spawn = [&](int g, int n) {
    out[g] += n;
    // The index is thrown away; the call is made to move the random sequence on. Without it, the
    // counts that mission 7 draws after its first spawn would come from the wrong place in the
    // sequence.
    for (int i = 0; i < n; ++i) packs[g].RandomPointIndex();
  };
  if (mission == 1) {
    // Declarators are evaluated from left to right, so the draws come in the order 0, 3, 6. As
    // arguments of a single call their order would be unspecified.
    int a = packs[0].RandomCount(), b = packs[3].RandomCount(), c = packs[6].RandomCount();
    spawn(0, a);
    spawn(3, b);
    spawn(6, c);
  } else if (mission == 7) {
    // The civilian group takes its first count, and its point draws come before group 16's count
    // is drawn.
    spawn(14, packs[14].FirstCount());
    spawn(16, packs[16].RandomCount());
    spawn(17, packs[17].RandomCount());
  }
  return out;
}

TEST_F(MissionSetupTest, CountsAreDrawnAllBeforeTheFirstSpawnOnlyInTheSoldierMissions) {
  // Counts from 0 to 5 make the result depend on the place in the random sequence. With the usual
  // single count of 2, each order of drawing would give the same numbers.
  for (int g : {0, 3, 6, 16, 17}) director->AI_PlayerPack[g].SpawnCountEnemy = {0, 1, 2, 3, 4, 5};
  for (int mission : {1, 7}) {
    SCOPED_TRACE(mission);
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
      // FirstSpawn runs ten times on the same director, and characters left in the lists from an
      // earlier turn would be counted again.
      director->AllSpawnEnemy.clear();
      director->AllSpawnCivil.clear();
      director->AllSpawnPolice.clear();
      Random::InitState(seed);
      std::map<int, int> expected = ExpectedCounts(mission, director->AI_PlayerPack);
      // Begin is needed just once, to activate the controller; later turns set the mission
      // directly. It comes before the second seeding, so a draw made during it cannot shift the
      // sequence.
      if (!lc->gameObject()->activeSelf()) Begin(mission);
      lc->Mission = mission;
      // Seeding again gives FirstSpawn the state ExpectedCounts started from. Nothing that draws
      // may be put between these two lines.
      Random::InitState(seed);
      lc->FirstSpawn();
      for (auto [g, n] : expected) {
        // Group 14 holds civilians and group 17 police; the other groups replayed here are
        // enemies.
        auto& list = g == 14 ? director->AllSpawnCivil : g == 17 ? director->AllSpawnPolice : director->AllSpawnEnemy;
        EXPECT_EQ(CountFromGroup(list, g), n) << "seed " << seed << " group " << g;
      }
    }
  }
}

TEST_F(MissionSetupTest, ATimedGroupThatSpawnsNobodySetsNoTimeLimit) {
  for (int mission : {3, 5}) {
    SCOPED_TRACE(mission);
    // Group 9 belongs to mission 3 and groups 2, 5 and 8 to mission 5. They are set in each turn
    // because the scene is rebuilt in between.
    for (int g : {9, 2, 5, 8}) director->AI_PlayerPack[g].SpawnCountEnemy = {0};
    lc->timeRemaining = 30.0f;
    BeginAndSpawn(mission);
    EXPECT_FALSE(lc->TimerBool);
    EXPECT_EQ(director->AllSpawnEnemyCount, 0);
    LogCapture log;
    lc->FalseStartPanel();
    // The timer counts as running, but with TimerBool false the following second takes nothing
    // from the 30.
    EXPECT_TRUE(lc->timerIsRunning);
    app->RunFor(1.0f);
    EXPECT_FLOAT_EQ(lc->timeRemaining, 30.0f);
    EXPECT_FALSE(log.Contains("Time has run out!"));
    if (mission == 3) {
      // A fresh scene for the next mission.
      Object::DestroyImmediate(lc->gameObject());
      Object::DestroyImmediate(director->gameObject());
      Build();
      // This marks the first login as done, since the director's first login would add one to the
      // saved mission.
      PlayerPrefs::SetInt("FirstLogin", 1);
    }
  }
}

TEST_F(MissionSetupTest, MissionFiveAddsItsTunablePerSoldier) {
  GameManager::SetAddTimeM5(16.0f);  // the first-run value
  lc->timeRemaining = 10.0f;
  BeginAndSpawn(5);
  EXPECT_EQ(director->AllSpawnEnemyCount, 6);
  EXPECT_TRUE(lc->TimerBool);
  // Groups 2, 5 and 8 spawn two soldiers each, and 6 x 16 = 96 is added to the 10 seconds already
  // there instead of replacing them.
  EXPECT_NEAR(lc->timeRemaining, 10.0f + 96.0f, 1e-3f);
}

TEST_F(MissionSetupTest, ZombiesAddTheirMissionsTunableAndFollowTheCivilian) {
  GameManager::SetAddTimeM3(16.0f);
  GameManager::SetAddTimeM6(5.0f);
  for (auto [mission, perZombie] : {std::pair{3, 16.0f}, std::pair{6, 5.0f}}) {
    SCOPED_TRACE(mission);
    lc->Mission = mission;
    // Set-up adds to the time, so without this reset mission 6 would start from mission 3's 32
    // seconds.
    lc->timeRemaining = 0.0f;
    director->AllSpawnCivil.clear();
    director->AllSpawnEnemy.clear();
    if (!lc->gameObject()->activeSelf()) Begin(mission);
    lc->FirstSpawn();
    // Two zombies give 2 x 16 = 32 seconds in mission 3 and 2 x 5 = 10 in mission 6.
    EXPECT_NEAR(lc->timeRemaining, 2 * perZombie, 1e-4f);
    for (auto& z : director->AllSpawnEnemy)
      EXPECT_EQ(z->gameObject()->GetComponent<AutoTarget>()->autotarget.back().get(),
                director->AllSpawnCivil[0].get());
  }
}

TEST_F(MissionSetupTest, PoliceTakeTheTerroristsInTurnWithGrowingStoppingDistances) {
  director->AI_PlayerPack[16].SpawnCountEnemy = {3};
  // One officer more than there are terrorists, so that the turn has to wrap round.
  director->AI_PlayerPack[17].SpawnCountEnemy = {4};
  BeginAndSpawn(7);
  ASSERT_EQ(director->AllSpawnEnemy.size(), 3u);
  ASSERT_EQ(director->AllSpawnPolice.size(), 4u);
  // Officer j takes terrorist j modulo 3, and its stopping distance is that index plus one.
  // Officer 3 therefore goes back to terrorist 0 and distance 1.
  const int expectedTarget[] = {0, 1, 2, 0};
  const float expectedStop[] = {1, 2, 3, 1};
  for (int j = 0; j < 4; ++j) {
    GameObject* officer = director->AllSpawnPolice[j]->gameObject();
    auto& targets = officer->GetComponent<AutoTarget>()->autotarget;
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.back().get(), director->AllSpawnEnemy[expectedTarget[j]].get()) << "officer " << j;
    EXPECT_FLOAT_EQ(officer->GetComponent<NavMeshAgent>()->stoppingDistance, expectedStop[j]) << "officer " << j;
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* terrorist = director->AllSpawnEnemy[i]->gameObject();
    // The terrorists' distances start at 2 and grow by one: 2, 3 and 4.
    EXPECT_FLOAT_EQ(terrorist->GetComponent<NavMeshAgent>()->stoppingDistance, static_cast<float>(i + 2));
    EXPECT_EQ(terrorist->GetComponent<AutoTarget>()->autotarget.back().get(), director->AllSpawnCivil[0].get());
  }
  EXPECT_EQ(lc->NavID, 3);
}

TEST_F(MissionSetupTest, MissionSixMarksEachCiviliansPointStatic) {
  auto& pack = director->AI_PlayerPack[13];
  pack.SpawnPointEnemy.resize(1);  // every civilian lands on the same point
  pack.SpawnCountEnemy = {2};
  BeginAndSpawn(6);
  EXPECT_EQ(director->AllSpawnCivilCount, 2);
  // The mark is a new name on the point's object, and it is the same after a second civilian lands
  // there. The zombies' point keeps its own name.
  EXPECT_EQ(pack.SpawnPointEnemy[0]->gameObject()->name(), "StaticWp");
  EXPECT_EQ(director->AI_PlayerPack[9].SpawnPointEnemy[0]->gameObject()->name(), "G9P0");
}

TEST_F(MissionSetupTest, GroupsWithoutTemplatesOrPointsSpawnNothing) {
  // Mission 3 draws on both groups, so one mission covers a group without templates and a group
  // without points.
  director->AI_PlayerPack[9].PlayerAI.clear();
  director->AI_PlayerPack[10].SpawnPointEnemy.clear();
  director->AI_PlayerPack.resize(12);  // groups 12 to 17 missing altogether
  BeginAndSpawn(3);
  EXPECT_EQ(director->AllSpawnEnemyCount, 0);
  EXPECT_EQ(director->AllSpawnCivilCount, 0);
  EXPECT_FALSE(lc->TimerBool);
  // Mission 7 uses groups 14, 16 and 17, which now lie beyond the end of the list of twelve.
  lc->Mission = 7;
  lc->FirstSpawn();
  EXPECT_EQ(director->AllSpawnEnemyCount, 0);
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct DebugCase {
  const char* name;
  bool directorFirst;    // the director's first-login step runs before the controller exists
  bool fromRunOption;    // the run's override rather than the scene's flag
};

class DebugMission : public MissionFixture, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugMission, SavesTheDebugMissionBeforeAnythingReadsIt) {
  const DebugCase& c = GetParam();
  PlayerPrefs::DeleteKey("FirstLogin");  // a fresh install: the director's first login adds one
  // From 0, the first login alone would give 1, and added on top of the debug mission it would
  // give 5. The expected 4 rules out both.
  GameManager::SetMissionCount(0);
  if (c.fromRunOption) {
    LevelController_Korvid::runMissionOverride = 4;
  } else {
    lc->IsDebug = true;
    lc->MissionDebug = 4;
  }
  // Activation wakes each object, so the order of these calls decides whether the director or the
  // controller acts first.
  if (c.directorFirst) {
    director->gameObject()->SetActive(true);
    lc->gameObject()->SetActive(true);
  } else {
    lc->gameObject()->SetActive(true);
    director->gameObject()->SetActive(true);
  }
  // No frame has run yet, so the mission must have been saved during activation itself.
  EXPECT_EQ(GameManager::MissionCount(), 4);
  app->RunFrames(1);
  EXPECT_EQ(lc->Mission, 4);
  EXPECT_EQ(lc->Player->position(), lc->PlayerSpawnPoint[3]->position());
}

INSTANTIATE_TEST_SUITE_P(Orders, DebugMission,
                         ::testing::Values(DebugCase{"DirectorFirst", true, false},
                                           DebugCase{"ControllerFirst", false, false},
                                           DebugCase{"RunOption", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::game::test

namespace sl::game::test {
namespace {

class MissionOption : public sl::test::GameFixture {};

TEST_F(MissionOption, TheRunOptionSavesItsMissionAndRejectsOthers) {
  // The program started below uses the same data directory, so the preferences are closed here and
  // the read that follows gets what that program saved.
  PlayerPrefs::Close();
  // The frame limit makes the started program end by itself; without it std::system would not
  // return.
  std::string base = std::string(SCOPELINE_EXE) + " --headless --max-frames 3 --scene Empty --data-dir " + dir;
  EXPECT_EQ(std::system((base + " --mission 6 > /dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(GameManager::MissionCount(), 6);
  // 0 and 9 lie just outside the table's missions 1 to 8, and x is not a number.
  for (const char* bad : {"0", "9", "x"}) {
    PlayerPrefs::Close();
    EXPECT_NE(std::system((base + " --mission " + bad + " > /dev/null 2>&1").c_str()), 0) << bad;
    // The 6 saved by the accepted run must survive each refusal.
    EXPECT_EQ(GameManager::MissionCount(), 6) << bad;
  }
}

}  // namespace
}  // namespace sl::game::test
