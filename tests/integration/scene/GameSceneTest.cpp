// The shipped Game scene, loaded headless from the content folder for each mission: what it
// spawns, what its HUD and panels say, what its buttons do, and that its navigation mesh and
// cover serve every place characters are sent to.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/RegisterGameTypes.h"
#include "game/ai/CharacterBody.h"
#include "game/ai/CharacterEvent.h"
#include "game/ai/CivilHealth.h"
#include "game/ai/CoverLookup.h"
#include "game/ai/EnemyHealth.h"
#include "game/ai/GunmanControl.h"
#include "game/ai/StateController.h"
#include "game/ai/UfoHealth.h"
#include "game/ai/ZombiHealth.h"
#include "game/mission/Idle.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/weapon/PlayerCheck.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/progress/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerSettings.h"
#include "game/weapon/AutoTarget.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/KillCamera.h"

namespace sl::game {
namespace {

// Loads the shipped Game scene for one mission at a time and drives it as a player would, by
// pressing buttons, dealing damage and letting frames pass, then compares the spawned characters,
// panels and clocks with the expected ones. Play loads and runs the scene; director and level then
// give its two singletons, while Obj, Shown, TextOf and Press reach objects by their path. Saved
// values such as cash, grenades and added time are set before Play, since the scene picks them up
// as it starts. Counts drawn at random are checked against a range or read back from the director.
constexpr float kBaseTime = 30.0f;  // the time-limited missions' starting time in the scene
constexpr float kAddTimeM5 = 16.0f;
constexpr int kCivilianLayer = 15;

class GameScene : public test::GameFixture {
 protected:
  GameScene() {
    RegisterGameTypes();
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    // Fixes the seconds that each enemy adds in mission 5, so that the tests can work out the
    // clock: with 10 soldiers it starts at 30 + 16 * 10 = 190.
    GameManager::SetAddTimeM5(kAddTimeM5);
  }
  // The override is static, so it is cleared for whichever test runs next.
  ~GameScene() override { LevelController_Korvid::runMissionOverride = 0; }

  // Loads the Game scene for mission m and plays it for the given time.
  void Play(int m, float seconds) {
    LevelController_Korvid::runMissionOverride = m;
    SceneManager::LoadScene("Game");
    app->RunFor(seconds);
    // A fatal assertion ends only the function it stands in, so the calling test still continues
    // after a failure here.
    ASSERT_NE(InGame::instance.get(), nullptr);
    ASSERT_NE(LevelController_Korvid::instance.get(), nullptr);
  }
  // Both accessors read the singleton on each call, so they follow a scene reload. They are valid
  // only once Play has succeeded, and a reference kept across another load would point into the
  // old scene.
  static InGame& director() { return *InGame::instance.get(); }
  static LevelController_Korvid& level() { return *LevelController_Korvid::instance.get(); }

  // The object at "root/child/..." of the loaded scene, active or not.
  static GameObject* Obj(const std::string& path) {
    auto slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (GameObject* go : World::Current().Objects()) {
      // Only root objects are matched by name. If several roots share it, the search goes on until
      // one of them holds the rest of the path.
      if (go->transform()->parent() || go->name() != root) continue;
      if (slash == std::string::npos) return go;
      if (Transform* t = go->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    // A wrong path fails the test here and yields null, which the helpers below check before they
    // use the object.
    ADD_FAILURE() << "no " << path;
    return nullptr;
  }
  // Reads the object's own switch and not those of its parents: a child can count as shown while
  // the panel around it is closed. Tests that care about the panel ask for it separately.
  static bool Shown(const std::string& path) {
    GameObject* go = Obj(path);
    return go && go->activeSelf();
  }
  static std::string TextOf(const char* path) {
    GameObject* go = Obj(path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->text : "";
  }
  // Calls the button directly instead of sending a pointer event, so the test says nothing about
  // whether another element covers it on the screen.
  static void Press(const char* path) {
    GameObject* go = Obj(path);
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    b->Press();
  }
  // The smallest and largest head count the groups can draw together.
  static std::pair<int, int> CountRange(const std::vector<int>& groups) {
    // Each group draws one entry of its count list, so the sums of the smallest and of the largest
    // entries bound the total. Lists {2, 3} and {1, 4} give 3 to 7. No list may be empty, as the
    // result of the search is dereferenced.
    int lo = 0, hi = 0;
    for (int g : groups) {
      const auto& counts = InGame::instance->AI_PlayerPack[g].SpawnCountEnemy;
      lo += *std::min_element(counts.begin(), counts.end());
      hi += *std::max_element(counts.begin(), counts.end());
    }
    return {lo, hi};
  }
};

TEST_F(GameScene, EveryMissionLoadsCleanlyAndOpensItsBriefingAtItsFiringPosition) {
  for (int m = 1; m <= 8; ++m) {
    SCOPED_TRACE("mission " + std::to_string(m));
    // Captures from before the load, so that errors logged while the scene is being built are
    // caught too.
    LogCapture log;
    Play(m, 2.0f);
    for (const auto& line : log.lines()) EXPECT_NE(line.type, LogType::Error) << line.text;
    EXPECT_EQ(level().Mission, m);
    EXPECT_TRUE(Shown("Panel Canvas/Start Panel"));
    EXPECT_FALSE(Shown("HUD Canvas/HUD")) << "the play HUD waits for the start";

    // The player waits, inactive, on the mission's firing position; the opening view is drawn
    // from just behind it.
    Transform* player = level().Player.get();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    // Missions count from 1 and the array from 0, so mission 1 takes entry 0.
    Transform* spawn = level().PlayerSpawnPoint[m - 1].get();
    EXPECT_LT(Vector3::Distance(player->position(), spawn->position()), 0.01f);
    ASSERT_NE(KillCamera::instance(), nullptr);
    EXPECT_LT(Vector3::Distance(KillCamera::instance()->transform()->position(), spawn->position()), 8.0f);
    EXPECT_TRUE(KillCamera::instance()->MainCam->enabled());
  }
}

// Checks the number, the place and the view of the soldiers in the three missions that share this
// kind of spawn. Flags that belong to a single mission are compared with a condition, so they are
// tested as clear in the other missions too.
TEST_F(GameScene, SoldierMissionsSpawnTheirThreeGroupsAtTheirPoints) {
  struct Case {
    int mission;
    std::vector<int> groups;
    int slot;  // the objective line the mission shows
  };
  for (const Case& c : std::vector<Case>{{1, {0, 3, 6}, 0}, {2, {1, 4, 7}, 6}, {5, {2, 5, 8}, 0}}) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    Play(c.mission, 1.1f);
    auto [lo, hi] = CountRange(c.groups);
    int n = director().AllSpawnEnemyCount;
    EXPECT_GE(n, lo);
    EXPECT_LE(n, hi);
    // The counter and the list are kept separately and must agree right after the spawn.
    ASSERT_EQ(director().AllSpawnEnemy.size(), static_cast<size_t>(n));
    // The search covers active objects only, so a template left active would push the count above
    // n.
    EXPECT_EQ(FindObjectsOfType<StateController>().size(), static_cast<size_t>(n)) << "the templates stay inactive";
    for (const auto& e : director().AllSpawnEnemy) {
      ASSERT_TRUE(e);
      // Looks for the closest point among all groups of the mission, since a soldier does not tell
      // which group it came from.
      float nearest = 1e9f;
      for (int g : c.groups)
        for (const auto& p : director().AI_PlayerPack[g].SpawnPointEnemy)
          nearest = std::min(nearest, Vector3::Distance(e->position(), p->position()));
      EXPECT_LT(nearest, 1.5f) << e->gameObject()->name() << " is not at a point of its groups";
    }
    // Each soldier sees the player up on the firing position from where it starts.
    for (StateController* s : FindObjectsOfType<StateController>()) {
      s->checkedOnLoop = false;
      EXPECT_FALSE(s->BlockedSight()) << "from " << Str(s->transform()->position().x) << ", "
                                      << Str(s->transform()->position().z);
    }
    EXPECT_TRUE(level().MissionUi[c.slot].Enabled);
    EXPECT_EQ(director().AlarmEnemy, c.mission == 2);
    if (c.mission == 2) {
      // The alarm mission keeps a second list of its soldiers, which has to be complete at the
      // start.
      EXPECT_EQ(director().AllSpawnEnemyRealTime.size(), static_cast<size_t>(n));
      for (StateController* s : FindObjectsOfType<StateController>()) {
        // A view radius of zero is expected of every soldier in the alarm mission.
        EXPECT_EQ(s->viewRadius, 0.0f);
      }
    }
    EXPECT_EQ(level().TimerBool, c.mission == 5);
    if (c.mission == 5) {
      // The clock grows with the number drawn: 9 soldiers give 30 + 16 * 9 = 174 seconds.
      EXPECT_FLOAT_EQ(level().timeRemaining, kBaseTime + kAddTimeM5 * static_cast<float>(n));
    }
  }
}

// Runs the five missions with civilians through one table. Checks shared by all of them come
// first, then those for timed missions, for missions with police, and for missions 6, 8 and 4
// alone.
TEST_F(GameScene, CharacterMissionsSpawnTheirPeopleAtTheirPointsAndKeepTheirClocks) {
  constexpr float kAddTime = 16.0f;
  // Set before the first load, because the expected clocks below are computed from this value.
  GameManager::SetAddTimeM3(kAddTime);
  GameManager::SetAddTimeM6(kAddTime);
  struct Case {
    int mission;
    int civilGroup;
    std::vector<int> enemyGroups;
    int policeGroup;  // -1: none
    bool timed;       // each enemy adds kAddTime to the clock
    bool bleeding;    // the civilians' health follows the clock
  };
  // Missions 3 and 6 share enemy group 9, missions 7 and 8 share enemy group 16 and police group
  // 17; the civilian group is different in each row.
  const std::vector<Case> cases = {
      {3, 10, {9}, -1, true, true},  {4, 11, {12}, -1, false, false}, {6, 13, {9}, -1, true, true},
      {7, 14, {16}, 17, false, false}, {8, 15, {16}, 17, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    LogCapture log;
    Play(c.mission, 1.2f);
    for (const auto& line : log.lines()) EXPECT_NE(line.type, LogType::Error) << line.text;
    const auto& packs = director().AI_PlayerPack;
    // The civilian count must equal the first entry of the group's list, so no range is needed as
    // it is for the enemies.
    EXPECT_EQ(director().AllSpawnCivilCount, packs[c.civilGroup].SpawnCountEnemy[0]);
    auto [lo, hi] = CountRange(c.enemyGroups);
    // Mission 4 adds the first entry of group 12 once more to the drawn number. With a list of {2,
    // 3} the total lies between 2 + 2 = 4 and 3 + 2 = 5.
    if (c.mission == 4) lo += packs[12].SpawnCountEnemy[0], hi += packs[12].SpawnCountEnemy[0];  // the commanders
    int n = director().AllSpawnEnemyCount;
    EXPECT_GE(n, lo);
    EXPECT_LE(n, hi);
    ASSERT_EQ(director().AllSpawnEnemy.size(), static_cast<size_t>(n));

    // Civilians (and police) are protected characters on their own layer, not the soldiers' one.
    for (const auto& t : director().AllSpawnCivil) {
      ASSERT_TRUE(t);
      auto* h = t->gameObject()->GetComponent<CivilHealth>();
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->Healtdecline, c.bleeding);
      EXPECT_FALSE(h->Police);
      EXPECT_EQ(h->GetComponentInChildren<HitCheck>()->gameObject()->layer(), kCivilianLayer);
    }
    for (const auto& t : director().AllSpawnEnemy) {
      ASSERT_TRUE(t);
      GameObject* go = t->gameObject();
      bool alien = c.mission == 4;
      EXPECT_EQ(go->tag(), alien ? "UfoEnemy" : "Enemy");
      // The component tells the kind of enemy: UfoHealth in mission 4, ZombiHealth where the
      // enemies come from group 9, and GunmanControl for group 16.
      bool kind = alien                    ? go->GetComponent<UfoHealth>() != nullptr
                  : c.enemyGroups[0] == 9 ? go->GetComponent<ZombiHealth>() != nullptr
                                          : go->GetComponent<GunmanControl>() != nullptr;
      EXPECT_TRUE(kind) << go->name();
      EXPECT_EQ(go->GetComponentInChildren<HitCheck>()->Ufo, alien);
    }
    // The clock is expected to run only if there are enemies to beat within it.
    EXPECT_EQ(level().TimerBool, c.timed && n > 0);
    if (c.timed) {
      EXPECT_FLOAT_EQ(level().timeRemaining, kBaseTime + kAddTime * static_cast<float>(n));
    }

    if (c.policeGroup >= 0) {
      EXPECT_EQ(director().AllSpawnPoliceCount, static_cast<int>(director().AllSpawnPolice.size()));
      // Only the lower bound is checked here; the counter was compared with the list just above.
      EXPECT_GE(director().AllSpawnPoliceCount, *std::min_element(packs[17].SpawnCountEnemy.begin(),
                                                                   packs[17].SpawnCountEnemy.end()));
      for (size_t j = 0; j < director().AllSpawnPolice.size(); ++j) {
        GameObject* officer = director().AllSpawnPolice[j]->gameObject();
        auto* h = officer->GetComponent<CivilHealth>();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->Police);
        // Mission 7's police take the terrorists in turn; mission 8's all take the first attacker.
        size_t target = c.mission == 7 ? j % static_cast<size_t>(n) : 0;
        auto* steer = officer->GetComponent<AutoTarget>();
        // An officer starts with exactly one target. In mission 7, with three terrorists, officer
        // 4 takes number 4 % 3 = 1, so the targets repeat once all of them have been given out.
        ASSERT_EQ(steer->autotarget.size(), 1u);
        EXPECT_EQ(steer->autotarget[0].get(), director().AllSpawnEnemy[target].get());
      }
    }
    if (c.mission == 6)
      for (const auto& t : director().AllSpawnCivil) {
        // Finds the nearest of the group's points and keeps its name; the civilian has to stand
        // closest to one named StaticWp.
        float nearest = 1e9f;
        std::string name;
        for (const auto& p : packs[13].SpawnPointEnemy)
          if (float d = Vector3::Distance(t->position(), p->position()); d < nearest) {
            nearest = d;
            name = p->gameObject()->name();
          }
        EXPECT_EQ(name, "StaticWp");
      }
    if (c.mission == 8) {
      Transform* civil = director().AllSpawnCivil[0].get();
      for (const auto& t : director().AllSpawnEnemy)
        EXPECT_LT(Vector3::Distance(t->position(), civil->position()), 1.0f)
            << "the attackers start at the civilian";
    }
    if (c.mission == 4) {
      // The ship hovers over one of the landing field's points, its approach trigger on the
      // ground below it and the end of its boarding line inside the hull.
      Transform* ufo = director().UFOParent.get();
      ASSERT_NE(ufo, nullptr);
      EXPECT_TRUE(ufo->gameObject()->activeSelf());
      EXPECT_FLOAT_EQ(ufo->position().y, 13.41f);
      // Only x and z are compared, as the ship hangs high above the point it was given.
      bool over = false;
      for (const auto& p : packs[11].SpawnPointEnemy)
        over = over || (std::abs(p->position().x - ufo->position().x) < 0.01f &&
                        std::abs(p->position().z - ufo->position().z) < 0.01f);
      EXPECT_TRUE(over);
      Transform* approach = director().UFOTransform.get();
      Transform* end = director().UFOTransformLine.get();
      ASSERT_NE(approach, nullptr);
      ASSERT_NE(end, nullptr);
      EXPECT_TRUE(approach->gameObject()->CompareTag("UFOLINE"));
      EXPECT_TRUE(end->gameObject()->CompareTag("UFOLINEEND"));
      EXPECT_TRUE(approach->IsChildOf(ufo) && end->IsChildOf(ufo));
      // The trigger need not lie exactly on the mesh; walkable ground within 1.5 units is enough.
      NavMeshHit hit;
      EXPECT_TRUE(NavMesh::SamplePosition(approach->position(), hit, 1.5f, NavMesh::AllAreas))
          << "aliens can walk to the approach point";
      EXPECT_GT(end->position().y, 10.0f);
      // The commander starts where the first civilian does and heads for that civilian.
      GameObject* commander = director().AllSpawnEnemy[0]->gameObject();
      EXPECT_EQ(commander->GetComponent<CharacterBody>()->character, "characters/alien_commander.json");
      // The civilian must be the last entry in the commander's target list, whatever comes before
      // it.
      EXPECT_EQ(commander->GetComponent<AutoTarget>()->autotarget.back().get(), director().AllSpawnCivil[0].get());
    }
  }
}

TEST_F(GameScene, MissionSevensPoliceTakeTheRealTerroristsInTurnAndStandOffFurtherEachTime) {
  // Play is not used here because the counts must be changed between the load and the spawn. After
  // 0.5 s the packs exist but are not yet drawn from, and the further 0.7 s takes the scene past
  // the spawn.
  LevelController_Korvid::runMissionOverride = 7;
  SceneManager::LoadScene("Game");
  app->RunFor(0.5f);  // before the spawns
  // A list with a single entry leaves nothing to chance: three terrorists and four officers.
  director().AI_PlayerPack[16].SpawnCountEnemy = {3};
  director().AI_PlayerPack[17].SpawnCountEnemy = {4};
  app->RunFor(0.7f);
  ASSERT_EQ(director().AllSpawnEnemy.size(), 3u);
  ASSERT_EQ(director().AllSpawnPolice.size(), 4u);
  // With three terrorists the fourth officer wraps round to the first one. The added distance is
  // the target's index plus one, so he also gets 1 again.
  const size_t targets[] = {0, 1, 2, 0};
  const float extra[] = {1, 2, 3, 1};  // on the template's stopping distance
  GameObject* tmpl = Obj("Templates/Police Template");
  ASSERT_NE(tmpl, nullptr);
  // Read from the template, so that the test still holds when the template's own distance is
  // changed.
  const float own = tmpl->GetComponent<NavMeshAgent>()->stoppingDistance;
  for (size_t j = 0; j < 4; ++j) {
    GameObject* officer = director().AllSpawnPolice[j]->gameObject();
    EXPECT_EQ(officer->GetComponent<AutoTarget>()->autotarget[0].get(), director().AllSpawnEnemy[targets[j]].get()) << j;
    EXPECT_FLOAT_EQ(officer->GetComponent<NavMeshAgent>()->stoppingDistance, own + extra[j]) << j;
  }
}

TEST_F(GameScene, AWoundedAlienRunsForTheShipBoardsItAndTheMissionFailsSayingItEscaped) {
  Play(4, 2.0f);
  Press("Panel Canvas/Start Panel/Window/Start");
  app->RunFor(1.0f);
  // At least two are needed, because the last one is used below and the first is the commander.
  ASSERT_GT(director().AllSpawnEnemy.size(), 1u);
  GameObject* alien = director().AllSpawnEnemy.back()->gameObject();
  auto* zone = alien->GetComponentInChildren<HitCheck>();
  ASSERT_TRUE(zone && zone->Ufo);
  zone->HitCallbackUfo();  // the visible bullet on its body
  // The hit makes this alien the one that the director records as running for the ship.
  ASSERT_EQ(director().UFOyaQacanXarakter.get(), alien);
  // Carried close to the ship to spare the walk.
  Vector3 near = director().UFOTransform->position() + Vector3(2.5f, 0, 0);
  // Warp moves the navigation agent along with the body, so it plans its remaining walk from the
  // new place.
  alien->GetComponent<NavMeshAgent>()->Warp(near);
  // Waits at most 2400 frames, 40 s at 60 frames a second, and stops as soon as the panel opens.
  // The assertion after it tells success from a timeout.
  for (int i = 0; i < 60 * 40 && !Shown("Panel Canvas/Mission Failed"); ++i) app->Frame();
  ASSERT_TRUE(Shown("Panel Canvas/Mission Failed"));
  EXPECT_FALSE(alien->activeSelf()) << "it went aboard";
  // The escape also marks the player as dead, so the title is what sets this ending apart from
  // being shot.
  EXPECT_TRUE(level().Player->gameObject()->GetComponent<SimplePlayerHealth>()->dead);
  EXPECT_EQ(TextOf("Panel Canvas/Mission Failed/Window/Title"), "Alien escaped");
}

TEST_F(GameScene, BriefingAndHudTextsNameTheObjectivesAndTheShop) {
  // Chosen so that both outcomes occur: 200 pays for a grenade at 150 but then leaves only 50 for
  // a kit at 200, and with two of three grenades held one purchase fills the pouch.
  PlayerData::SetCash(200);
  GameManager::SetGrenade(2);
  Play(1, 2.0f);
  int n = director().AllSpawnEnemyCount;
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Objective 0 Soldiers/Count"), "X" + std::to_string(n));
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Objective 0 Soldiers/Title"), "Eliminate every soldier");
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Grenade Card/Held"), "2/3");
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Grenade Card/Buy/Price"), "150");
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Health Kit Card/Buy/Price"), "200");
  EXPECT_EQ(TextOf("HUD Canvas/Balances/Cash/Amount"), "200");
  EXPECT_EQ(TextOf("HUD Canvas/HUD/Objective 0 Soldiers/Value"), std::to_string(n) + "/" + std::to_string(n));

  // The buy buttons: a grenade for 150 fills the pouch; the kit's 200 is then out of reach.
  Press("Panel Canvas/Start Panel/Window/Grenade Card/Buy");
  // The purchase takes 200 - 150 = 50, and the shop card and the balance line must both follow at
  // once, with no frame run in between.
  EXPECT_EQ(PlayerData::Cash(), 50);
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Grenade Card/Held"), "3/3");
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Grenade Card/Buy/Price"), "Max");
  EXPECT_EQ(TextOf("HUD Canvas/Balances/Cash/Amount"), "50");
  Press("Panel Canvas/Start Panel/Window/Health Kit Card/Buy");
  // The refused purchase opens a panel of its own, which has to be closed before the briefing
  // continues.
  EXPECT_TRUE(Shown("Panel Canvas/Purchase Failed"));
  Press("Panel Canvas/Purchase Failed/Window/Close");
  EXPECT_FALSE(Shown("Panel Canvas/Purchase Failed"));

  // Start: the briefing closes, the player takes over with the HUD and the grenade button.
  Press("Panel Canvas/Start Panel/Window/Start");
  app->RunFrames(2);
  EXPECT_FALSE(Shown("Panel Canvas/Start Panel"));
  EXPECT_TRUE(level().Player->gameObject()->activeSelf());
  EXPECT_TRUE(Shown("HUD Canvas/HUD"));
  EXPECT_TRUE(Shown("HUD Canvas/Item Buttons/Grenade Button"));
  // No kit was bought, so its button stays hidden while the grenade button appears.
  EXPECT_FALSE(Shown("HUD Canvas/Item Buttons/Health Kit Button"));
  EXPECT_EQ(TextOf("HUD Canvas/Item Buttons/Grenade Button/Count Badge/Count"), "3");
  EXPECT_FALSE(KillCamera::instance()->MainCam->enabled()) << "the first-person cameras draw now";
}

TEST_F(GameScene, TimedAndAlarmMissionsBriefTheirOwnObjectives) {
  Play(5, 2.0f);
  int n = director().AllSpawnEnemyCount;
  // The briefing shows the full clock including the added time: 8 soldiers make 30 + 16 * 8 = 158
  // seconds.
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Objective 5 Time limit/Count"),
            Str(kBaseTime + kAddTimeM5 * static_cast<float>(n)) + "s");
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Objective 5 Time limit/Title"), "Beat the clock");
  Play(2, 2.0f);
  EXPECT_EQ(TextOf("Panel Canvas/Start Panel/Window/Objective 6 Garrison/Title"), "Silence the garrison");
  // A mission shows its own objective line and hides those of others, even after another mission
  // has been played in the same test.
  EXPECT_TRUE(Shown("Panel Canvas/Start Panel/Window/Objective 6 Garrison"));
  EXPECT_FALSE(Shown("Panel Canvas/Start Panel/Window/Objective 0 Soldiers"));
}

TEST_F(GameScene, InTheAlarmMissionTheFirstWoundedSoldierSoundsTheAlarm) {
  // Mission 1 is the counterpart: the same wound there must not raise the alarm, which shows that
  // the mission decides and not the damage.
  for (int m : {1, 2}) {
    SCOPED_TRACE("mission " + std::to_string(m));
    Play(m, 1.1f);
    std::vector<EnemyHealth*> soldiers = FindObjectsOfType<EnemyHealth>();
    ASSERT_GE(soldiers.size(), 6u);
    // Opened only after the load, so that the message found must come from the wound.
    LogCapture log;
    EnemyHealth* wounded = soldiers[0];
    wounded->TakeDamage(wounded->transform()->position(), Vector3::forward, 10.0f, nullptr, nullptr);
    app->RunFor(1.5f);
    EXPECT_EQ(log.Contains("EnemyAlarm"), m == 2);
    // The alarm tells every soldier where the shot came from, far ones included.
    int alerted = 0;
    for (EnemyHealth* s : soldiers)
      if (s != wounded && s->senigordu) ++alerted;
    // The wounded soldier is left out of the count. Of 9 soldiers, the alarm must reach the other
    // 8, while in mission 1 fewer than 8 may learn of the shot.
    if (m == 2) EXPECT_EQ(alerted, static_cast<int>(soldiers.size()) - 1);
    else EXPECT_LT(alerted, static_cast<int>(soldiers.size()) - 1);
  }
}

TEST_F(GameScene, TheLastKillOpensTheRewardPanelAndItsClaimMovesToTheNextMission) {
  // Sets the right-hand number of the level points, which the panel later shows as 200/1400.
  PlayerData::SetLevelCount(1400.0f);  // as the first run leaves it
  Play(1, 2.0f);
  Press("Panel Canvas/Start Panel/Window/Start");
  app->RunFrames(2);
  // Kept before the killing starts, since the counter falls to 0 and the reward is worked out from
  // the original number.
  int n = director().AllSpawnEnemyCount;
  for (EnemyHealth* s : FindObjectsOfType<EnemyHealth>())
    s->TakeDamage(s->transform()->position(), Vector3::forward, 500.0f, nullptr, nullptr);
  app->RunFor(1.5f);
  EXPECT_EQ(director().AllSpawnEnemyCount, 0);
  ASSERT_TRUE(Shown("Panel Canvas/Mission Complete"));
  EXPECT_FALSE(Shown("Panel Canvas/Start Panel"));
  EXPECT_FALSE(Shown("HUD Canvas/HUD"));
  EXPECT_TRUE(KillCamera::instance()->MainCam->enabled()) << "the kill camera shows the sniper at the end";

  // Both bars fill within a few seconds; the reward is 40 a kill and 2 to 5 gold.
  app->RunFor(8.0f);
  // At 40 a kill, 9 soldiers bring 360. The balance started at nothing here, so it equals the
  // reward.
  EXPECT_EQ(PlayerData::Cash(), 40 * n);
  EXPECT_GE(PlayerData::Gold(), 2);
  EXPECT_LE(PlayerData::Gold(), 5);
  EXPECT_EQ(TextOf("Panel Canvas/Mission Complete/Body/Cash Reward/Amount"), std::to_string(40 * n));
  EXPECT_EQ(TextOf("Panel Canvas/Mission Complete/Body/Level Points"), "200/1400");
  // Killed without a shot of the rifle, 2 frames after the start, complete 1 s later.
  EXPECT_EQ(TextOf("Panel Canvas/Mission Complete/Body/Figures"),
            "Kills " + std::to_string(n) + " \u00b7 Head shots 0 \u00b7 Accuracy 0% \u00b7 Time 00:01");
  Press("Panel Canvas/Mission Complete/Body/Claim");
  // The claim is what moves the mission count on from 1 to 2.
  EXPECT_EQ(GameManager::MissionCount(), 2);
}

TEST_F(GameScene, ShotsThatHitShowTheirMarkerCallOutAndScoreAtTheReticle) {
  Play(1, 2.0f);
  Press("Panel Canvas/Start Panel/Window/Start");
  app->RunFrames(2);
  std::vector<EnemyHealth*> soldiers = FindObjectsOfType<EnemyHealth>();
  ASSERT_GE(soldiers.size(), 3u);
  // Through the soldier's own hit zones, as the rifle's ray delivers a shot.
  auto shoot = [](EnemyHealth* s, HumanBodyBones bone, float damage) {
    Transform* t = s->GetComponent<Animator>()->GetBoneTransform(bone);
    Collider* c = t ? t->GetComponent<Collider>() : nullptr;
    ASSERT_NE(c, nullptr);
    c->GetComponent<HitCheck>()->HitCallback(c->transform()->position(), Vector3::forward, damage, c);
  };
  const std::string feedback = "HUD Canvas/HUD/Hit Feedback/";
  shoot(soldiers[0], HumanBodyBones::Chest, 10.0f);
  EXPECT_TRUE(Shown(feedback + "Marks/Hit Marker")) << "a wound";
  EXPECT_FALSE(Shown(feedback + "Score"));
  // Gives the feedback of the last shot time to disappear, so that the next checks see only the
  // marks of the new one.
  app->RunFor(1.5f);
  shoot(soldiers[1], HumanBodyBones::Head, 40.0f);
  EXPECT_TRUE(Shown(feedback + "Marks/Kill Marker"));
  EXPECT_TRUE(Shown(feedback + "Head Shot"));
  EXPECT_EQ(TextOf((feedback + "Head Shot").c_str()), "HEADSHOT");
  // A head shot that kills scores 60, the body kill further down 40, so the head is worth 20 more.
  EXPECT_EQ(TextOf((feedback + "Score").c_str()), "+60");
  app->RunFor(1.5f);
  shoot(soldiers[2], HumanBodyBones::Chest, 500.0f);
  EXPECT_TRUE(Shown(feedback + "Marks/Kill Marker"));
  EXPECT_FALSE(Shown(feedback + "Head Shot"));
  EXPECT_EQ(TextOf((feedback + "Score").c_str()), "+40");
}

// The pause panel's SETTINGS opens the player's settings over it; what is chosen there acts
// while the game stays frozen, and closing it leaves the game paused until RESUME.
TEST_F(GameScene, SettingsChosenInThePauseActWhileTheGameStaysFrozen) {
  Play(1, 2.0f);
  Press("Panel Canvas/Start Panel/Window/Start");
  app->RunFrames(2);
  std::vector<StateController*> soldiers = FindObjectsOfType<StateController>();
  ASSERT_FALSE(soldiers.empty());
  // Makes sure that the starting scale is the neutral one; otherwise the change to HARD could go
  // unnoticed.
  ASSERT_EQ(soldiers[0]->difficulty.damage, 1.0f);

  Press("HUD Canvas/HUD/Pause");
  // Frames go on while the time scale is 0, so the panels still respond. Waiting is counted in
  // frames here because game time stands still.
  app->RunFrames(1);
  ASSERT_EQ(Time::timeScale, 0.0f);
  Press("Panel Canvas/Pause Panel/Window/Settings");
  app->RunFrames(1);
  ASSERT_TRUE(Shown("Panel Canvas/Game Settings"));
  Press("Panel Canvas/Game Settings/Window/Tab GAME");
  app->RunFrames(1);
  ASSERT_TRUE(Shown("Panel Canvas/Game Settings/Window/Section 2"));
  Press("Panel Canvas/Game Settings/Window/Section 2/Difficulty Row/choiceDifficulty/Option HARD");
  app->RunFrames(2);
  EXPECT_EQ(PlayerSettings::GetDifficulty(), Difficulty::Hard);
  const DifficultyScales hard = PlayerSettings::Scales(Difficulty::Hard);
  // The soldiers were collected before the pause, so this shows that characters already in the
  // scene take the new scales, not just later ones.
  for (StateController* s : soldiers) EXPECT_EQ(s->difficulty.damage, hard.damage) << "at once, paused";
  EXPECT_EQ(Time::timeScale, 0.0f);

  Press("Panel Canvas/Game Settings/Window/Close");
  app->RunFrames(1);
  EXPECT_FALSE(Shown("Panel Canvas/Game Settings"));
  EXPECT_TRUE(Shown("Panel Canvas/Pause Panel"));
  // Closing the settings must return to the pause panel and leave the time stopped; only RESUME
  // sets the scale back to 1.
  EXPECT_EQ(Time::timeScale, 0.0f);
  Press("Panel Canvas/Pause Panel/Window/Resume");
  app->RunFrames(1);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(GameScene, AGarrisonThatFallsBeforeTheStartClosesTheBriefingUnderTheRewardPanel) {
  Play(1, 2.0f);
  ASSERT_TRUE(Shown("Panel Canvas/Start Panel"));
  // The start button is never pressed, so the last soldier falls while the briefing is still open
  // and the reward panel has to replace it.
  for (EnemyHealth* s : FindObjectsOfType<EnemyHealth>())
    s->TakeDamage(s->transform()->position(), Vector3::forward, 500.0f, nullptr, nullptr);
  app->RunFor(1.5f);
  ASSERT_TRUE(Shown("Panel Canvas/Mission Complete"));
  EXPECT_FALSE(Shown("Panel Canvas/Start Panel"));
}

TEST_F(GameScene, ThePlayersDeathOpensTheFailurePanelWhoseRestartReplaysTheMission) {
  Play(1, 2.0f);
  Press("Panel Canvas/Start Panel/Window/Start");
  app->RunFrames(2);
  auto* health = level().Player->gameObject()->GetComponent<SimplePlayerHealth>();
  ASSERT_NE(health, nullptr);
  // Ten hits of 10 use up the full health of 100.
  for (int i = 0; i < 10; ++i) health->TakeDamage(Vector3::zero, Vector3::forward, 10.0f, nullptr, nullptr);
  app->RunFor(1.5f);
  ASSERT_TRUE(Shown("Panel Canvas/Mission Failed"));
  EXPECT_EQ(TextOf("Panel Canvas/Mission Failed/Window/Title"), "You died");
  EXPECT_FALSE(TextOf("Panel Canvas/Mission Failed/Window/Reason").empty());
  int before = level().GetInstanceID();  // a new controller may reuse the old one's memory
  Press("Panel Canvas/Mission Failed/Window/Restart");
  app->RunFor(0.5f);
  ASSERT_TRUE(LevelController_Korvid::instance);
  EXPECT_NE(LevelController_Korvid::instance->GetInstanceID(), before) << "the scene was loaded again";
  // A failed mission does not advance the count, so the restart plays mission 1 again.
  EXPECT_EQ(GameManager::MissionCount(), 1);
  EXPECT_FALSE(Shown("Panel Canvas/Mission Failed"));
}

// Follows a reload cut from beginning to end in two missions with different firing positions:
// first the character and the camera during the cut, then the play view that must be restored
// after it.
TEST_F(GameScene, TheReloadCutFramesTheSniperCharacterAtTheFiringPositionAndHandsTheViewBack) {
  for (int m : {1, 2}) {
    SCOPED_TRACE("mission " + std::to_string(m));
    Play(m, 2.0f);
    Press("Panel Canvas/Start Panel/Window/Start");
    app->RunFrames(2);
    KillCamera* cut = KillCamera::instance();
    Transform* sniper = cut->Player.get();
    ASSERT_NE(sniper, nullptr);
    auto* event = sniper->GetComponent<CharacterEvent>();
    ASSERT_NE(event, nullptr);
    ASSERT_EQ(cut->_CharacterEvent.component(), event) << "the cut reaches the character's own event script";
    Transform* facing = event->Target.get();
    ASSERT_NE(facing, nullptr);
    // Turned away first, so that the cut must turn him back towards the enemies' side.
    sniper->SetRotation(Quaternion::Euler(0, 90, 0) * sniper->rotation());
    cut->Reload();
    app->RunFor(0.3f);
    EXPECT_TRUE(event->lookat);
    Vector3 toTarget = facing->position() - sniper->position();
    // Height is dropped so that only the heading counts; a target above or below him would
    // otherwise add to the angle.
    toTarget.y = 0.0f;
    EXPECT_LT(Vector3::Angle(sniper->forward(), toTarget), 1.0f) << "he faces his target during the cut";
    Vector3 spawn = level().PlayerSpawnPoint[m - 1]->position();
    EXPECT_LT(Vector3::Distance(Vector3(sniper->position().x, 0, sniper->position().z), Vector3(spawn.x, 0, spawn.z)),
              1.5f)
        << "the character crouches by the player's spot";
    // A point 0.6 units above the character's origin, low enough for a crouching man, serves as
    // what the camera should look at.
    Vector3 chest = sniper->position() + Vector3(0, 0.6f, 0);
    Vector3 camera = cut->transform()->position();
    EXPECT_LT(Vector3::Distance(camera, chest), 6.0f);
    EXPECT_LT(Vector3::Angle(cut->transform()->forward(), chest - camera), 15.0f) << "the cut looks at him";
    auto* check = level().Player->gameObject()->GetComponent<PlayerCheck>();
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->cameraMain->enabled());
    EXPECT_FALSE(director().CrossHair->gameObject()->activeSelf());
    ASSERT_TRUE(director().shootButton && director().GrenadeButton);
    EXPECT_FALSE(director().shootButton->activeSelf()) << "the cut takes the fire button away";
    // ... and the rest of the play HUD: aim, reload, ammunition, the time readout, the zoom.
    ASSERT_EQ(check->playHud.size(), 2u);
    for (const auto& go : check->playHud) EXPECT_FALSE(go->activeSelf()) << go->name();
    EXPECT_FALSE(director().zoomSlider->gameObject()->activeSelf());

    // The reload animation's event hands the view back to the first-person player.
    app->RunFor(3.0f);
    EXPECT_FALSE(event->lookat);
    EXPECT_FALSE(cut->MainCam->enabled());
    EXPECT_TRUE(check->cameraMain->enabled());
    EXPECT_TRUE(check->GunCamera->gameObject()->activeSelf());
    EXPECT_TRUE(director().CrossHair->gameObject()->activeSelf());
    EXPECT_TRUE(director().shootButton->activeSelf());
    EXPECT_TRUE(director().GrenadeButton->activeSelf());
    for (const auto& go : check->playHud) EXPECT_TRUE(go->activeSelf()) << go->name();
    EXPECT_TRUE(director().zoomSlider->gameObject()->activeSelf());
    // The player's object must be on layer 11 once the view has been handed back.
    EXPECT_EQ(level().Player->gameObject()->layer(), 11);
  }
}

TEST_F(GameScene, TheGarrisonLeavesTheSniperAloneUntilAWoundWakesItThenFightsBack) {
  Play(1, 2.0f);
  Press("Panel Canvas/Start Panel/Window/Start");
  app->RunFrames(2);
  auto* health = level().Player->gameObject()->GetComponent<SimplePlayerHealth>();
  ASSERT_NE(health, nullptr);
  app->RunFor(8.0f);
  // Compared exactly, since not a single hit may land in these eight seconds.
  EXPECT_EQ(health->health, 100.0f) << "unalerted soldiers do not spot the sniper 40 units and more away";
  EnemyHealth* wounded = FindObjectsOfType<EnemyHealth>()[0];
  // A damage of 40 wounds the soldier without killing him. The same eight seconds then pass again,
  // so the wound is the only difference between the two halves.
  wounded->TakeDamage(wounded->transform()->position(), Vector3::forward, 40.0f, nullptr, nullptr);
  app->RunFor(8.0f);
  EXPECT_LT(health->health, 100.0f) << "the wounded soldier and its neighbours find the sniper and shoot";
}

// Covers the points of all groups, not just those of mission 1, together with the barrel and alert
// points, because the scene's navigation has to serve every mission.
TEST_F(GameScene, NavigationReachesEverySpawnPointAndCoverOffersSpots) {
  Play(1, 1.1f);
  std::vector<const Transform*> points;
  for (const AiPlayerPack& g : director().AI_PlayerPack)
    for (const auto& p : g.SpawnPointEnemy) points.push_back(p.get());
  for (const auto& p : director().BarelSpawn) points.push_back(p.get());
  for (const auto& p : director().UfoAlertPoint) points.push_back(p.get());
  // Guards against lists that came up empty, with which the loop below would prove nothing.
  ASSERT_GT(points.size(), 80u);
  const Vector3 market(0, 0, 0);
  for (const Transform* p : points) {
    ASSERT_NE(p, nullptr);
    SCOPED_TRACE(p->gameObject()->name() + " of " + p->parent()->gameObject()->name());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(p->position(), hit, 0.5f, NavMesh::AllAreas));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(market, p->position(), path, NavMesh::AllAreas));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A complete path must also end within half a unit of the point itself.
    EXPECT_LT(Vector3::Distance(path.corners.back(), p->position()), 0.5f);
  }

  // The first soldier scanned the cover: every piece on the ground has spots around it.
  GameObject* gc = GameObject::FindWithTag("GameController");
  CoverLookup* cover = gc ? gc->GetComponent<CoverLookup>() : nullptr;
  ASSERT_NE(cover, nullptr);
  int ground = 0;
  // covers and allCoverSpots run in parallel: entry i of the second holds the spots found around
  // piece i of the first.
  for (size_t i = 0; i < cover->covers.size(); ++i) {
    GameObject* c = cover->covers[i].get();
    if (!c || c->transform()->position().y > 3.0f) continue;  // the firing nests stand on roofs
    ++ground;
    EXPECT_GE(cover->allCoverSpots[i].size(), 6u) << c->name();
  }
  // Shows that the loop really examined the ground pieces and did not skip nearly all of them as
  // missing or too high.
  EXPECT_GT(ground, 50);
}

}  // namespace
}  // namespace sl::game
