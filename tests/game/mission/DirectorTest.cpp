// The director: counting enemies off, the end sequence, the fear sequence, the mission-7
// civilian's death, the alarm, the alien alert and barrel placement.
#include <algorithm>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "game/ai/EnemyHealth.h"
#include "game/audio/AudioEnvironment.h"
#include "game/weapon/HitCheck.h"
#include "tests/game/mission/MissionFixture.h"

namespace sl::game::test {
namespace {

// Records the hits a character takes.
class HitRecorder : public HealthManager {
  SL_OBJECT(HitRecorder, HealthManager)

 public:
  std::vector<float> damages;
  Vector3 lastLocation;
  // The base class is not called, so a hit is written down and changes nothing else on the
  // character.
  void TakeDamage(const Vector3& location, const Vector3&, float damage, Collider*, GameObject*) override {
    damages.push_back(damage);
    lastLocation = location;
  }
};
void HitRecorder::Reflect(TypeBuilder<HitRecorder>&) {}

class DirectorTest : public MissionFixture {
 protected:
  // A character in the given list with a health component and the fear parameters.
  GameObject* Character(std::vector<ObjectRef<Transform>>& list, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<HealthManager>();
    FearAnimator(go);
    list.emplace_back(go->transform());
    return go;
  }
  // The two escaped bytes belong to the parameter's name and must stay the same wherever it is
  // used. The second escape ends at the "n", which is no hex digit. Enemies and officers are read
  // through this integer, civilians through the bool below.
  static int Fear(GameObject* go) { return go->GetComponent<Animator>()->GetInteger("Qorxmaq\xC4\xB0nt"); }
  static bool Scared(GameObject* go) { return go->GetComponent<Animator>()->GetBool("Qorxmaq"); }
};

TEST_F(DirectorTest, TheLastCountedEnemyRunsTheEndSequence) {
  BeginAndSpawn(1);
  lc->FalseStartPanel();
  GameObject* player = lc->Player->gameObject();
  player->SetActive(true);
  int enemies = director->AllSpawnEnemyCount;
  ASSERT_EQ(enemies, 6);
  // Zeroed so that the score afterwards is exactly one point for each enemy counted off.
  GameManager::SetScore(0);
  for (int i = 0; i < enemies; ++i) director->FinisCount();
  EXPECT_EQ(GameManager::score(), 6);
  // The end sequence starts with the sixth call. At 0.45 s the player is still there and at 0.55 s
  // it is gone, which brackets a delay of about half a second.
  app->RunFor(0.45f);
  EXPECT_TRUE(player->activeSelf());
  app->RunFor(0.1f);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_TRUE(director->LevelCamera->enabled());
  EXPECT_TRUE(director->LevelCamera->gameObject()->GetComponent<AudioListener>()->enabled());
  for (auto& hud : director->DeadFalse) EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(director->Overlay->enabled());
  EXPECT_FALSE(lc->MissionCompletePanel->activeSelf());
  director->FinisCount();  // a late death once the count is spent starts nothing more
  Character(director->AllSpawnCivil, "Civil");
  director->QorxmaqStart();  // cancels the director's scheduled calls, not the end
  // Now 1.05 s after the last enemy. The panel was still hidden at 0.55 s, so it opens as a
  // second, later step.
  app->RunFor(0.5f);
  EXPECT_TRUE(lc->MissionCompletePanel->activeSelf());
  app->RunFor(1.0f);
  std::vector<std::string> items = AnalyticsItems();
  // Exactly one entry: the extra FinisCount call above must not have reported the mission a second
  // time.
  EXPECT_EQ(std::count(items.begin(), items.end(), "Complete 1"), 1);
  EXPECT_EQ(items.back(), "CompleteP 2");
}

// One way in which counting off must not complete the mission, with the enemy count and score
// expected after six calls.
struct CountCase {
  const char* name;
  bool testing;
  bool gameOver;
  int wantCount;
  int wantScore;
};

class FinisCount : public MissionFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FinisCount, NeverCompletesWhileTestingOrOnceTheGameIsOver) {
  const CountCase& c = GetParam();
  BeginAndSpawn(1);
  // Both flags are set after the spawn because the director's start clears isGameOver; set
  // earlier, the game-over case would test nothing.
  director->Testing = c.testing;
  GameManager::isGameOver = c.gameOver;
  GameManager::SetScore(0);
  // Six calls match the enemies that mission 1 spawns. While testing, the calls change nothing, so
  // 6 and 0 remain. After game over they still count down to 0 and score 6, but the end sequence
  // must not follow.
  for (int i = 0; i < 6; ++i) director->FinisCount();
  EXPECT_EQ(director->AllSpawnEnemyCount, c.wantCount);
  EXPECT_EQ(GameManager::score(), c.wantScore);
  app->RunFor(2.0f);
  EXPECT_FALSE(lc->MissionCompletePanel->activeSelf());
  EXPECT_TRUE(lc->Player && !lc->Player->gameObject()->activeSelf());
  EXPECT_FALSE(lc->MissionComplete_bool);
}

// The lambda turns each case's name into the test's suffix, which gtest limits to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FinisCount,
                         ::testing::Values(CountCase{"Testing", true, false, 6, 0},
                                           CountCase{"GameOver", false, true, 0, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, StartClearsTheGameOverFlag) {
  GameManager::isGameOver = true;
  Begin(1);
  app->RunFrames(1);
  EXPECT_FALSE(GameManager::isGameOver);
}

TEST_F(DirectorTest, FearSequenceSkipsDeadAndRunningCharacters) {
  Begin(9);
  // One frame lets the director's start run before the characters are put into its lists by hand.
  app->RunFrames(1);
  GameObject* civil = Character(director->AllSpawnCivil, "Civil");
  GameObject* alive = Character(director->AllSpawnEnemy, "Alive");
  GameObject* dead = Character(director->AllSpawnEnemy, "Dead");
  GameObject* running = Character(director->AllSpawnEnemy, "Running");
  GameObject* last = Character(director->AllSpawnEnemy, "Last");
  GameObject* officer = Character(director->AllSpawnPolice, "Officer");
  dead->GetComponent<HealthManager>()->dead = true;
  running->GetComponent<HealthManager>()->Run = true;
  // The 9 is a marker that the sequence does not write here. It must survive both the scare and
  // the reset, which shows that these two are left alone each time.
  for (GameObject* go : {dead, running}) go->GetComponent<Animator>()->SetInteger("Qorxmaq\xC4\xB0nt", 9);
  director->QorxmaqStart();
  EXPECT_TRUE(Scared(civil));
  EXPECT_EQ(Fear(alive), 1);
  EXPECT_EQ(Fear(dead), 9);
  EXPECT_EQ(Fear(running), 9);
  // The value follows the place in the list, and skipped characters keep their places: Alive at
  // index 0 gets 1, Last at index 3 gets 4. The officer is first in a list of its own and gets 1
  // again.
  EXPECT_EQ(Fear(last), 4);
  EXPECT_EQ(Fear(officer), 1);
  // The fear lasts about 3.2 s: still on at this point, cleared for everyone who was scared 0.1 s
  // later.
  app->RunFor(3.2f);
  EXPECT_TRUE(Scared(civil));
  app->RunFor(0.1f);
  EXPECT_FALSE(Scared(civil));
  EXPECT_EQ(Fear(alive), 0);
  EXPECT_EQ(Fear(last), 0);
  EXPECT_EQ(Fear(officer), 0);
  EXPECT_EQ(Fear(dead), 9);
  EXPECT_EQ(Fear(running), 9);
}

TEST_F(DirectorTest, MissionSevenCivilianDiesAfterTheLatestScare) {
  GameManager::SetDeadTimeM7(2.0f);
  Begin(7);
  app->RunFrames(1);
  lc->Mission = 7;
  GameObject* civil = Character(director->AllSpawnCivil, "Civil");
  auto* health = civil->AddComponent<HitRecorder>();
  // Character has already added a plain HealthManager, so the hit check is pointed at the recorder
  // explicitly; otherwise the damage might land on the other one.
  civil->AddComponent<HitCheck>()->healthManager = health;
  // KillCivil spares the civilian when no enemy is left, so one has to be counted as alive.
  director->AllSpawnEnemyCount = 1;
  director->transform()->SetPosition(Vector3(5, 6, 7));
  director->QorxmaqStart();
  // With a death time of 2 s the first scare would kill at 2.0 s. The second, at 1.5 s, moves that
  // to 3.5 s: nothing has happened at 2.5 s, and at 3.6 s there is exactly one hit.
  app->RunFor(1.5f);
  director->QorxmaqStart();  // cancels the first and schedules a new one
  app->RunFor(1.0f);
  EXPECT_TRUE(health->damages.empty());
  app->RunFor(1.1f);
  ASSERT_EQ(health->damages.size(), 1u);
  EXPECT_EQ(health->damages[0], 100.0f);
  EXPECT_EQ(health->lastLocation, Vector3(5, 6, 7));
  director->AllSpawnEnemyCount = 0;  // all enemies down: the civilian is spared
  director->KillCivil();
  EXPECT_EQ(health->damages.size(), 1u);
}

TEST_F(DirectorTest, OtherMissionsScheduleNoCivilianDeath) {
  GameManager::SetDeadTimeM7(0.5f);
  Begin(3);
  app->RunFrames(1);
  GameObject* civil = Character(director->AllSpawnCivil, "Civil");
  civil->AddComponent<HitCheck>()->healthManager = civil->AddComponent<HitRecorder>();
  // An enemy is left and the civilian can be hit, so only the mission number can be what keeps the
  // death from being scheduled.
  director->AllSpawnEnemyCount = 1;
  director->QorxmaqStart();
  EXPECT_FALSE(director->IsInvoking("KillCivil"));
}

TEST_F(DirectorTest, AlarmAlertsEveryLiveSoldierASecondLater) {
  Begin(9);
  app->RunFrames(1);
  GameObject* soldier = GameObject::Create("Soldier");
  soldier->AddComponent<EnemyHealth>();
  director->AllSpawnEnemy.emplace_back(soldier->transform());
  // An entry without EnemyHealth must be passed over without upsetting the alarm for the others;
  // the single log entry comes from the soldier.
  director->AllSpawnEnemy.emplace_back(GameObject::Create("NoHealth")->transform());
  LogCapture log;
  director->NewEnemyAlarm();
  app->RunFor(0.9f);
  EXPECT_FALSE(log.Contains("EnemyAlarm"));
  app->RunFor(0.2f);
  EXPECT_EQ(log.Count("EnemyAlarm"), 1);
}

TEST_F(DirectorTest, TheAlarmAlsoSoundsTheTownsDistantAlarm) {
  Begin(2);
  app->RunFrames(1);
  auto* ambience = GameObject::Create("Ambience")->AddComponent<AudioEnvironment>();
  auto* distant = GameObject::Create("Distant Alarm")->AddComponent<AudioSource>();
  distant->playOnAwake = false;
  // 8000 samples at 8000 Hz last one second, so a sound started between the two checks is still
  // playing at the second.
  distant->clip = AudioClip::Create("distant", 8000, 1, 8000);
  // The tag ties this source to the alarm.
  ambience->indirectAudios.push_back({InGame::kAlarmTag, indirectAudio::Mode::Once, distant});
  director->alarmAmbience = ambience;
  // Called directly, without the delay that NewEnemyAlarm adds, so the second waited for here is
  // the distant alarm's own.
  director->EnemyAlarm();
  app->RunFor(0.9f);
  EXPECT_FALSE(distant->isPlaying());
  app->RunFor(0.2f);
  EXPECT_TRUE(distant->isPlaying());
}

TEST_F(DirectorTest, FirstAlienHitSendsTheAliensToTheAlertPointsOnce) {
  Begin(9);
  app->RunFrames(1);
  Character(director->AllSpawnCivil, "Civil");
  GameObject* alien = Character(director->AllSpawnEnemy, "Alien");
  auto* at = alien->AddComponent<AutoTarget>();
  at->autotarget.emplace_back(GameObject::Create("Wander")->transform());
  for (int i = 0; i < 2; ++i) director->UfoAlertPoint.emplace_back(GameObject::Create("Alert")->transform());
  director->UfoAlert();
  EXPECT_TRUE(director->UfoFirstShoot);
  EXPECT_EQ(at->autotarget, director->UfoAlertPoint);
  EXPECT_EQ(Fear(alien), 1);
  // Emptied so that a second alert would show: had it sent the aliens off again, the list would be
  // filled once more.
  at->autotarget.clear();
  director->UfoAlert();
  EXPECT_TRUE(at->autotarget.empty());
}

TEST_F(DirectorTest, BarrelsAreCountedPlacedAndShownAsAnObjective) {
  Begin(9);
  app->RunFrames(1);
  GameObject* barrel = GameObject::Create("Barrel");
  // The template is inactive, so the copies have to be switched on one by one, which the loop over
  // the children checks.
  barrel->SetActive(false);
  director->Barel = barrel->transform();
  for (int i = 0; i < 2; ++i) {
    GameObject* p = GameObject::Create("BarrelPoint");
    p->transform()->SetPosition(Vector3(3.0f * i, 0, 9));
    director->BarelSpawn.emplace_back(p->transform());
  }
  bool sawNone = false, sawSome = false;
  // The number of barrels is drawn at random, from 0 to 4. Rounds repeat until both an empty and a
  // non-empty draw have been seen, 40 at the most.
  for (int round = 0; round < 40 && !(sawNone && sawSome); ++round) {
    // The objective is switched off before each round, so what is read afterwards comes from this
    // draw and not from an earlier one.
    lc->MissionUi[2].Enabled = false;
    lc->MissionUi[2].MissionUi->SetActive(false);
    director->BarelSpawnFunction();
    GameObject* parent = director->EmptyObj.get();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->name(), "BarelAlla");
    int n = lc->BarelDynamic;
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 4);
    // Only this round's barrels may hang under the parent; leftovers from an earlier round would
    // make the count too high.
    EXPECT_EQ(static_cast<int>(parent->transform()->childCount()), n);
    for (Transform* b : parent->transform()->children()) {
      EXPECT_TRUE(b->gameObject()->activeSelf());
      EXPECT_TRUE(b->position() == director->BarelSpawn[0]->position() ||
                  b->position() == director->BarelSpawn[1]->position());
    }
    EXPECT_EQ(lc->MissionUi[2].Enabled, n > 0);
    EXPECT_EQ(lc->MissionUi[2].MissionUi->activeSelf(), n > 0);
    (n == 0 ? sawNone : sawSome) = true;
  }
  EXPECT_TRUE(sawNone);
  EXPECT_TRUE(sawSome);
}

TEST_F(DirectorTest, NoBarrelTemplateMeansNoBarrelObjective) {
  Begin(9);
  app->RunFrames(1);
  director->BarelSpawn.emplace_back(GameObject::Create("BarrelPoint")->transform());
  // Repeated because a single random draw could give zero barrels by chance and hide a missing
  // check for the template.
  for (int round = 0; round < 10; ++round) {
    director->BarelSpawnFunction();
    EXPECT_EQ(lc->BarelDynamic, 0);
    EXPECT_FALSE(lc->MissionUi[2].Enabled);
  }
}

TEST_F(DirectorTest, BarrelsGoingOffNeverCountBelowNone) {
  Begin(9);
  app->RunFrames(1);
  lc->BarelDynamic = 1;
  lc->BarrelExploded();
  EXPECT_EQ(lc->BarelDynamic, 0);
  lc->BarrelExploded();  // one the director did not place
  EXPECT_EQ(lc->BarelDynamic, 0);
}

TEST_F(DirectorTest, FirstEntryStartsAtMissionOne) {
  PlayerPrefs::DeleteKey("FirstLogin");
  GameManager::SetMissionCount(0);
  // No frame is run afterwards, so the first-entry set-up has to happen while the object is being
  // activated.
  director->gameObject()->SetActive(true);
  EXPECT_EQ(GameManager::MissionCount(), 1);
  EXPECT_EQ(GameManager::Stage(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstLogin", 0), 1);
}

}  // namespace
}  // namespace sl::game::test

namespace sl::game::test {
namespace {

class HitFeedback : public MissionFixture {
 protected:
  HitFeedback() {
    auto source = [](const std::string& name) {
      AudioSource* s = GameObject::Create(name)->AddComponent<AudioSource>();
      // Without this a source could start by itself, and isPlaying would no longer show what the
      // director started.
      s->playOnAwake = false;
      s->clip = AudioClip::Create(name, 4410, 1, 44100);
      return s;
    };
    director->Hurt = source("Hurt");
    director->HeadShootHurt = source("HeadShot");
    director->ShootAnimationSource = source("Feedback");
    // Three feedback clips because the index tells the kind of hit: 0 a body-shot kill, 1 a head
    // shot, 2 a wound.
    for (int i = 0; i < 3; ++i) {
      director->ShootAnimationClip.push_back(AudioClip::Create("feedback" + std::to_string(i), 4410, 1, 44100));
      director->HurtClip.push_back(AudioClip::Create("hurt" + std::to_string(i), 4410, 1, 44100));
    }
    Begin(9);
    app->RunFrames(1);
  }
};

TEST_F(HitFeedback, HeadShotsBodyHitsAndWoundsEachSoundTheirOwn) {
  director->KillEnemeySound(true);
  EXPECT_TRUE(director->HeadShootHurt->isPlaying());
  EXPECT_FALSE(director->Hurt->isPlaying());
  EXPECT_EQ(director->ShootAnimationSource->clip, director->ShootAnimationClip[1]);
  // Stopped by hand because no time passes in this test; otherwise the head-shot sound would still
  // be playing and the check after the body shot would fail.
  director->HeadShootHurt->Stop();
  director->KillEnemeySound(false);
  EXPECT_FALSE(director->HeadShootHurt->isPlaying());
  EXPECT_TRUE(director->Hurt->isPlaying());
  // The hurt sound may be any clip of the list, so the test asks only that it comes from there.
  EXPECT_NE(std::find(director->HurtClip.begin(), director->HurtClip.end(), director->Hurt->clip),
            director->HurtClip.end());
  EXPECT_EQ(director->ShootAnimationSource->clip, director->ShootAnimationClip[0]);
  director->OnlyShoot();
  EXPECT_EQ(director->ShootAnimationSource->clip, director->ShootAnimationClip[2]);
  EXPECT_TRUE(director->ShootAnimationSource->isPlaying());
}

// The map variation as the director sees it: it counts its shuffles.
class MapProbe : public Component, public MapVariation {
  SL_OBJECT(MapProbe, Component)
 public:
  int shuffles = 0;
  void ChangeTile() override { ++shuffles; }
};
void MapProbe::Reflect(TypeBuilder<MapProbe>&) {}

TEST_F(HitFeedback, ChangeMapEnablesTheReplacementsAndSkipsAMissingMapVariation) {
  Text* replacement = NewText("Replacement");
  replacement->SetEnabled(false);
  director->replace.emplace_back(replacement);
  // An empty entry among the replacements must be skipped, not followed.
  director->replace.emplace_back(nullptr);
  // The first call runs before this test sets a map variation, the second with the probe in place,
  // so exactly one shuffle is expected.
  director->ChangeMap();
  EXPECT_TRUE(replacement->enabled());
  MapProbe* map = GameObject::Create("Map")->AddComponent<MapProbe>();
  director->randomMap = map;
  director->ChangeMap();
  EXPECT_EQ(map->shuffles, 1);
}

}  // namespace
}  // namespace sl::game::test
