// The bot on the shooting range: it finds the standing plates, turns to them with the look axes,
// raises the scope, fires when the ring is full and the crosshair rests on the plate, reloads an
// empty magazine, holds its fire while a friendly character stands in or near the line, and
// leads an alien, whom only the visible bullet hurts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/RegisterGameTypes.h"
#include "game/ai/CivilHealth.h"
#include "game/ai/EnemyHealth.h"
#include "game/ai/StateController.h"
#include "game/ai/UfoHealth.h"
#include "game/bot/AutoPlayer.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "game/weapon/TargetScript.h"
#include "tests/game/GameFixture.h"

namespace sl::game::test {
namespace {

// A character that is not an enemy: it counts the hits it takes.
class Bystander : public HealthManager {
  SL_OBJECT(Bystander, HealthManager)

 public:
  int hits = 0;
  void TakeDamage(const Vector3&, const Vector3&, float, Collider*, GameObject*) override { ++hits; }
};
inline void Bystander::Reflect(TypeBuilder<Bystander>&) {}

class BotRangeTest : public sl::test::GameFixture {
 protected:
  BotRangeTest() {
    RegisterGameTypes();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    SceneManager::LoadScene("Range");
    app->RunFrames(2);
  }

  AutoPlayer* Bot(float skill) {
    auto owned = std::make_unique<AutoPlayer>(skill, 7);
    AutoPlayer* bot = owned.get();
    app->AddSubsystem(std::move(owned));
    return bot;
  }

  // Runs and counts the times a plate went down, and which plates did.
  int RunCountingDown(float seconds, std::set<TargetScript*>* which = nullptr) {
    int knocks = 0;
    std::set<TargetScript*> wasHit;
    int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      app->Frame();
      for (TargetScript* t : FindObjectsOfType<TargetScript>()) {
        if (t->isHit && !wasHit.count(t)) {
          ++knocks;
          if (which) which->insert(t);
        }
        if (t->isHit) wasHit.insert(t);
        else wasHit.erase(t);
      }
    }
    return knocks;
  }
};

TEST_F(BotRangeTest, KnocksDownPlatesOneAfterAnotherAndReloads) {
  AutoPlayer* bot = Bot(0.9f);
  std::set<TargetScript*> plates;
  int knocks = RunCountingDown(24.0f, &plates);
  EXPECT_GE(bot->shotsFired(), 12) << "a shot about every second and a half, with reloads";
  EXPECT_GE(bot->reloads(), 1) << "six rounds a magazine";
  // Nearly every shot takes its plate down, out to 100 units (nearest first; plates rise again).
  EXPECT_GE(knocks * 10, bot->shotsFired() * 9) << knocks << " of " << bot->shotsFired();
  EXPECT_GE(plates.size(), 4u);
  EXPECT_EQ(bot->phase(), BotPhase::Play);
}

TEST_F(BotRangeTest, HoldsFireWhileAFriendStandsInTheLine) {
  // A wall of bystanders across the whole range, between the tower and every plate.
  GameObject* crowd = GameObject::Create("Crowd");
  crowd->transform()->SetPosition(Vector3(0, 4, 15));
  crowd->AddComponent<BoxCollider>()->SetSize(Vector3(120, 8, 0.5f));
  auto* friendHealth = crowd->AddComponent<Bystander>();
  AutoPlayer* bot = Bot(1.0f);
  EXPECT_EQ(RunCountingDown(8.0f), 0);
  EXPECT_EQ(bot->shotsFired(), 0);
  EXPECT_EQ(friendHealth->hits, 0);

  // The crowd leaves; it fires.
  Object::Destroy(crowd);
  EXPECT_GE(RunCountingDown(8.0f), 1);
  EXPECT_GE(bot->shotsFired(), 1);
}

// Soldiers standing still in the open down the range (their machines off), at 45, 65 and 85 units.
class BotSoldiersTest : public BotRangeTest {
 protected:
  BotSoldiersTest() {
    auto tmpl = Content::LoadTemplate("prefabs/Soldier.json");
    EXPECT_TRUE(tmpl);
    if (!tmpl) return;
    const float at[] = {45.0f, 65.0f, 85.0f};
    for (float z : at) {
      GameObject* go = tmpl->Instantiate(Vector3(-6.0f + z * 0.05f, 0.0f, z), Quaternion::Euler(0, 180, 0));
      go->GetComponent<StateController>()->aiActive = false;
      soldiers.push_back(ObjectRef<EnemyHealth>(go->GetComponent<EnemyHealth>()));
    }
    counters = GameObject::Create("GameManager_Korvid")->AddComponent<GameManager_Korvid>();
    // No practice plates to draw the bot's eye.
    for (TargetScript* t : FindObjectsOfType<TargetScript>()) t->gameObject()->SetActive(false);
    app->RunFrames(2);
  }
  // Soldiers down: their health component goes at the end of the frame of their death.
  int Dead() const {
    int n = 0;
    for (const auto& h : soldiers) n += !h.get() || h->dead ? 1 : 0;
    return n;
  }
  std::vector<ObjectRef<EnemyHealth>> soldiers;
  GameManager_Korvid* counters = nullptr;  // kills and head shots
};

TEST_F(BotSoldiersTest, ASteadyHandTakesEachSoldierWithAShotToTheHead) {
  AutoPlayer* bot = Bot(1.0f);
  app->RunFor(15.0f);
  EXPECT_EQ(Dead(), 3) << bot->shotsFired() << " shots";
  EXPECT_EQ(counters->HeadshootCount, 3);
  EXPECT_LE(bot->shotsFired(), 4);
}

TEST_F(BotSoldiersTest, SkillZeroReactsLateAndMissesMost) {
  AutoPlayer* bot = Bot(0.0f);
  app->RunFor(15.0f);
  EXPECT_GE(bot->shotsFired(), 3) << "it still fires";
  EXPECT_LE(Dead(), 1);
  EXPECT_EQ(counters->HeadshootCount, 0) << "it aims at the chest, the head is too small for its hand";
}

// Civilians and police officers standing among the soldiers: one right in front of the middle
// soldier, one at the shoulder of each of the others.
class BotProtectedTest : public BotSoldiersTest {
 protected:
  BotProtectedTest() {
    auto civilian = Content::LoadTemplate("prefabs/Civilian.json");
    auto officer = Content::LoadTemplate("prefabs/Police.json");
    EXPECT_TRUE(civilian && officer);
    if (!civilian || !officer) return;
    for (size_t i = 0; i < soldiers.size(); ++i) {
      Vector3 at = soldiers[i]->transform()->position();
      // In front of the middle one (towards the tower); beside the others.
      Vector3 place = i == 1 ? at + Vector3(0, 0, -1.2f) : at + Vector3(0.8f, 0, 0);
      GameObject* go = (i == 2 ? officer : civilian)->Instantiate(place, Quaternion::Euler(0, 180, 0));
      protectedOnes.emplace_back(go->GetComponent<CivilHealth>());
    }
  }
  // Plays with the bot at that skill; no protected character is ever hit.
  void PlayWithoutHittingThem(float skill) {
    AutoPlayer* bot = Bot(skill);
    app->RunFor(20.0f);
    EXPECT_GE(bot->shotsFired(), 1);
    for (const auto& h : protectedOnes) {
      ASSERT_TRUE(h);
      EXPECT_EQ(h->shotHits(), 0) << h->gameObject()->name();
      EXPECT_FALSE(h->dead);
    }
    EXPECT_TRUE(soldiers[1] && !soldiers[1]->dead) << "the soldier behind a civilian is left alone";
  }
  std::vector<ObjectRef<CivilHealth>> protectedOnes;
};

TEST_F(BotProtectedTest, ASteadyHandTakesTheClearSoldiersAndNeverACivilianOrAnOfficer) {
  PlayWithoutHittingThem(1.0f);
  EXPECT_EQ(Dead(), 2) << "the clear ones fall";
}

TEST_F(BotProtectedTest, AShakyHandNeverHitsACivilianOrAnOfficerEither) { PlayWithoutHittingThem(0.0f); }

// An alien walking across the range: only the visible bullet hurts it, so the shot must lead it.
TEST_F(BotSoldiersTest, LeadsAWalkingAlienWithTheBullet) {
  for (const auto& h : soldiers)
    if (h) h->gameObject()->SetActive(false);
  auto tmpl = Content::LoadTemplate("prefabs/Alien.json");
  ASSERT_TRUE(tmpl);
  GameObject* go = tmpl->Instantiate(Vector3(-10, 0, 60), Quaternion::Euler(0, 90, 0));
  ObjectRef<UfoHealth> alien = go->GetComponent<UfoHealth>();
  go->GetComponent<NavMeshAgent>()->SetEnabled(false);
  AutoPlayer* bot = Bot(1.0f);
  constexpr float kPace = 1.5f;  // [Units: world per second], across the line of fire
  for (int i = 0; i < 60 * 20 && alien && !alien->dead; ++i) {
    go->transform()->SetPosition(go->transform()->position() + Vector3(kPace / 60.0f, 0, 0));
    app->Frame();
  }
  ASSERT_TRUE(alien);
  EXPECT_TRUE(alien->dead) << bot->shotsFired() << " shots";
  EXPECT_LE(bot->shotsFired(), 4) << "the bullets meet it where it walks to";
}

}  // namespace
}  // namespace sl::game::test
