// The start countdown, the time trial with its saved best and perfect times, the zone trigger
// and the target-practice switch, with the player template from content.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/RegisterGameTypes.h"
#include "game/mission/InteractiveSwitch.h"
#include "game/mission/LevelTrigger.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/mission/StartCountdown.h"
#include "game/mission/TPSBundleTimeTrial.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "game/weapon/TargetScript.h"
#include "tests/game/GameFixture.h"

namespace sl::game {

// An enemy that falls at a word.
class TrialEnemy : public HealthManager {
  SL_OBJECT(TrialEnemy, HealthManager)
};
// Adds nothing to the reflected type. The dead flag comes from HealthManager, and the tests set it
// directly instead of dealing damage.
inline void TrialEnemy::Reflect(TypeBuilder<TrialEnemy>&) {}

// Counts the zone messages it hears.
class ZoneListener : public Component {
  SL_OBJECT(ZoneListener, Component)

 public:
  int toggles = 0, checks = 0;
  void ToggleLevel() { ++toggles; }
  void CheckLevel() { ++checks; }
};
// The methods are registered by name so that the zone's messages can find them. Renaming one here
// without its string would leave the counters at zero in the zone test.
inline void ZoneListener::Reflect(TypeBuilder<ZoneListener>& t) {
  t.Method("ToggleLevel", &ZoneListener::ToggleLevel).Method("CheckLevel", &ZoneListener::CheckLevel);
}

namespace {

// Gives each test the player from content and builders for enemies, targets and the trial. The
// builders return the component the test works with, not its object.
class TimeTrial : public test::GameFixture {
 protected:
  TimeTrial() {
    // The game's types and then the two defined in this file are registered before the player
    // prefab is instantiated. RegisterGameTypes cannot know the test types, so they are added by
    // hand.
    RegisterGameTypes();
    TypeRegistry::Instance().Register<TrialEnemy>();
    TypeRegistry::Instance().Register<ZoneListener>();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    player = Content::Instantiate("prefabs/Player.json");
    health = player->GetComponent<SimplePlayerHealth>();
  }

  TrialEnemy* Enemy(const char* name = "Enemy") {
    GameObject* go = GameObject::Create(name);
    // The tag is also how the records test finds its enemies again to destroy them after each
    // case.
    go->SetTag("Enemy");
    return go->AddComponent<TrialEnemy>();
  }
  TargetScript* Target() {
    GameObject* go = Content::Instantiate("prefabs/PracticeTarget.json");
    // The script is searched for in the whole prefab, so callers get it even if it sits on a child
    // of the root.
    return go->GetComponentInChildren<TargetScript>();
  }
  Text* NewText(const char* name) { return GameObject::Create(name)->AddComponent<Text>(); }

  // The trial on a timer object with its four texts, switched on now.
  TPSBundleTimeTrial* Trial() {
    // The practice switches find their timer by this object name, so changing it would break the
    // stage tests.
    GameObject* go = GameObject::Create("Timer");
    // The object stays inactive until its four texts are linked, so the trial does not come on
    // with empty references. Calling Trial() therefore starts a run on the next frame, unless the
    // caller disables the component first.
    go->SetActive(false);
    auto* trial = go->AddComponent<TPSBundleTimeTrial>();
    trial->enemiesInfo = NewText("Enemies");
    trial->currentInfo = NewText("Current");
    trial->bestInfo = NewText("Best");
    trial->perfectInfo = NewText("Perfect");
    go->SetActive(true);
    return trial;
  }
  // A missing text yields "(none)", so a lost reference shows up as a failed comparison instead of
  // a null access.
  static std::string TextOf(const ObjectRef<Text>& t) { return t ? t->text : "(none)"; }

  GameObject* player = nullptr;
  SimplePlayerHealth* health = nullptr;
};

// The values cover the rounding edges: 9.996 must carry over to 10.00, 0.5 must keep its trailing
// zero, and 1234.56 must show no thousands separator.
TEST_F(TimeTrial, LabelsReadTwoDecimalsWithAPointAndNoGrouping) {
  struct Case {
    float seconds;
    const char* label;
  };
  for (const Case& c : std::vector<Case>{{0.0f, "0.00"}, {12.333f, "12.33"}, {9.996f, "10.00"}, {1234.56f, "1234.56"},
                                         {0.5f, "0.50"}}) {
    EXPECT_EQ(TPSBundleTimeTrial::Label(c.seconds), c.label) << c.seconds;
  }
}

// Each case is one complete run against two enemies. The best time falls whenever the run is
// faster, while the perfect time also needs an unhurt player. With 3.00 and 4.00 saved, a hurt run
// of 2 seconds gives 2.00 and leaves 4.00.
TEST_F(TimeTrial, RunsAgainstTheSavedRecords) {
  struct Case {
    const char* name;
    float savedBest, savedPerfect;  // 0: no key
    float runSeconds;
    bool hurt;
    float best, perfect;            // saved afterwards (0: no key)
    const char* bestLabelAtStart;
    const char* perfectLabelAtStart;
  };
  const std::vector<Case> cases = {
      {"no records: the first clean run sets both", 0, 0, 2.0f, false, 2.0f, 2.0f, "-", "-"},
      {"no records: a hurt run sets only the best", 0, 0, 2.0f, true, 2.0f, 0, "-", "-"},
      {"a slower run keeps both", 1.5f, 1.8f, 2.0f, false, 1.5f, 1.8f, "1.50", "1.80"},
      {"a faster run beats both", 3.0f, 4.0f, 2.0f, false, 2.0f, 2.0f, "3.00", "4.00"},
      {"a faster hurt run beats only the best", 3.0f, 4.0f, 2.0f, true, 2.0f, 4.0f, "3.00", "4.00"},
      {"between the two", 1.0f, 3.0f, 2.0f, false, 1.0f, 2.0f, "1.00", "3.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one application and one player, so the saved times and the health are reset
    // before each run.
    PlayerPrefs::DeleteAll();
    health->health = SimplePlayerHealth::kFullHealth;
    // A zero in the table leaves the key unwritten, which is a different state from a stored zero:
    // the label then reads "-".
    if (c.savedBest > 0) PlayerPrefs::SetFloat(TPSBundleTimeTrial::kBestKey, c.savedBest);
    if (c.savedPerfect > 0) PlayerPrefs::SetFloat(TPSBundleTimeTrial::kPerfectKey, c.savedPerfect);
    TrialEnemy* a = Enemy();
    TrialEnemy* b = Enemy();
    TPSBundleTimeTrial* trial = Trial();
    // The trial starts and counts its enemies during this frame, so the labels can be checked only
    // after it.
    app->Frame();
    EXPECT_TRUE(trial->isTimerRunning);
    EXPECT_EQ(TextOf(trial->bestInfo), c.bestLabelAtStart);
    EXPECT_EQ(TextOf(trial->perfectInfo), c.perfectLabelAtStart);
    EXPECT_EQ(TextOf(trial->enemiesInfo), "Enemies left: 2");
    app->RunFor(c.runSeconds / 2);
    a->dead = true;
    // Any loss from full health is enough to spoil the perfect time; the player need not die.
    if (c.hurt) health->health -= 10.0f;
    app->Frame();
    EXPECT_EQ(TextOf(trial->enemiesInfo), "Enemies left: 1");
    // The two single frames that notice the deaths are part of the run, so they are taken off
    // here. For a run of 2 seconds this gives 1 s, one frame, 1 s less two frames, and one frame:
    // 2 seconds again.
    app->RunFor(c.runSeconds / 2 - 2 * Time::deltaTime);
    b->dead = true;
    app->Frame();
    EXPECT_FALSE(trial->isTimerRunning);
    EXPECT_NEAR(trial->totalTime, c.runSeconds, 0.05f);
    EXPECT_EQ(TextOf(trial->enemiesInfo), "Enemies left: 0");
    // The fallback of 0 matches the table's zero for a missing key, so one comparison serves both
    // situations. The HasKey check below then tells a missing perfect time from a stored one.
    EXPECT_NEAR(PlayerPrefs::GetFloat(TPSBundleTimeTrial::kBestKey, 0.0f), c.best, 0.05f);
    EXPECT_NEAR(PlayerPrefs::GetFloat(TPSBundleTimeTrial::kPerfectKey, 0.0f), c.perfect, 0.05f);
    EXPECT_EQ(PlayerPrefs::HasKey(TPSBundleTimeTrial::kPerfectKey), c.perfect > 0);
    // Compared with the trial's own bestTime and not the table, since the measured run may differ
    // from 2.00 by a frame.
    EXPECT_EQ(TextOf(trial->bestInfo), TPSBundleTimeTrial::Label(trial->bestTime));
    app->RunFor(1.0f);
    EXPECT_NEAR(trial->totalTime, c.runSeconds, 0.05f) << "the clock stays stopped";
    // Enemies and timer are destroyed and a frame is run, so the next case starts with only its
    // own objects in the scene.
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) Object::Destroy(go);
    Object::Destroy(trial->gameObject());
    app->Frame();
  }
}

// With neither enemies nor targets in the scene the run is over in its first frame. Its time of
// almost zero must not be saved, as no later run could beat it.
TEST_F(TimeTrial, ARunWithNothingToClearEndsAtOnceAndRecordsNothing) {
  TPSBundleTimeTrial* trial = Trial();
  app->Frame();
  EXPECT_FALSE(trial->isTimerRunning);
  EXPECT_LT(trial->totalTime, 0.1f);
  EXPECT_FALSE(PlayerPrefs::HasKey(TPSBundleTimeTrial::kBestKey));
  EXPECT_FALSE(PlayerPrefs::HasKey(TPSBundleTimeTrial::kPerfectKey));
  EXPECT_EQ(TextOf(trial->bestInfo), "-");
  // Ending a timer that does not run records nothing either.
  app->RunFor(2.0f);
  trial->EndTimer();
  EXPECT_FALSE(PlayerPrefs::HasKey(TPSBundleTimeTrial::kBestKey));
}

// Targets count toward the run along with enemies. A target counts as cleared from its first fall,
// so one that rises again by itself does not raise the number left.
TEST_F(TimeTrial, PracticeTargetsStandUpForTheRunAndStayClearedOnceDown) {
  TargetScript* near = Target();
  TargetScript* far = Target();
  far->Kill();  // down from free practice before the run
  app->RunFor(0.5f);
  TPSBundleTimeTrial* trial = Trial();
  app->Frame();
  EXPECT_FALSE(far->dead) << "the run raises every target";
  EXPECT_EQ(trial->enemies, 2);
  near->Kill();
  app->Frame();
  EXPECT_EQ(trial->enemies, 1);
  // Waits past the target's own raise delay, so that it really stands again when the count is
  // checked.
  app->RunFor(near->raiseDelay + 0.5f);
  EXPECT_FALSE(near->dead) << "it rose again by itself";
  EXPECT_EQ(trial->enemies, 1) << "and still counts as cleared";
  // Sets the hit flag instead of calling Kill(), to cover the way a shot arrives. The next frame
  // must turn it into a fall and end the run, as this was the last target left.
  far->isHit = true;  // a bullet
  app->Frame();
  EXPECT_FALSE(trial->isTimerRunning);
  EXPECT_TRUE(PlayerPrefs::HasKey(TPSBundleTimeTrial::kBestKey));
}

// Follows the count from 3 to the start of the trial, then a restart, then a count broken off
// halfway. In each part the rifle and the shooting component must be off during the count and on
// again after it.
TEST_F(TimeTrial, TheCountdownFreezesTheRifleTicksEachSecondAndStartsTheTrial) {
  Enemy();
  GameObject* go = GameObject::Create("Timer");
  go->SetActive(false);
  auto* countdown = go->AddComponent<StartCountdown>();
  countdown->countdown = NewText("Countdown");
  countdown->countdownTick = AudioClip::Create("tick", 800, 1, 8000);
  countdown->startTick = AudioClip::Create("go", 800, 1, 8000);
  auto* trial = go->AddComponent<TPSBundleTimeTrial>();
  // The trial must be off before its object is activated, or it would start timing during the
  // count. The countdown enables it at the end.
  trial->SetEnabled(false);
  go->SetActive(true);
  auto* rifle = player->GetComponentInChildren<SniperScriptLPFP>();
  auto* shooting = player->GetComponent<PlayerShooting>();
  ASSERT_TRUE(rifle && shooting);

  // The ticks heard and when, from the one-shot objects they play on.
  std::vector<std::pair<std::string, float>> ticks;
  // A one-shot object can live for several frames. Remembering its id keeps one sound from being
  // recorded again on each of them.
  std::vector<int> heard;  // the one-shot objects seen, by id
  std::vector<std::string> shown;
  float t0 = Time::time;
  // The loop ends when the countdown disables itself. The limit of 240 frames only keeps a
  // countdown that never finishes from hanging the test.
  for (int i = 0; i < 4 * 60 && countdown->enabled(); ++i) {
    app->Frame();
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
      if (s->gameObject()->name() == "One shot audio" && s->clip &&
          std::find(heard.begin(), heard.end(), s->GetInstanceID()) == heard.end()) {
        heard.push_back(s->GetInstanceID());
        ticks.emplace_back(s->clip->name(), Time::time - t0);
      }
    // Checked again after the frame, because the last pass is the one in which the countdown
    // switches itself off and returns the controls.
    if (countdown->enabled()) {
      EXPECT_FALSE(rifle->enabled());
      EXPECT_FALSE(shooting->enabled());
      // The text is noted only when it changes, which reduces the many frames of each second to
      // the three entries expected below.
      if (shown.empty() || shown.back() != countdown->countdown->text) shown.push_back(countdown->countdown->text);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  // An assertion that stops the test, since the loop below reads four entries by index.
  ASSERT_EQ(ticks.size(), 4u);
  const char* names[] = {"tick", "tick", "tick", "go"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ticks[i].first, names[i]) << i;
    // The sounds are due at 0, 1, 2 and 3 seconds after t0, so the first tick comes at once and
    // the start sound replaces a fourth one.
    EXPECT_NEAR(ticks[i].second, static_cast<float>(i), 0.05f) << i;
  }
  EXPECT_FALSE(countdown->enabled());
  EXPECT_TRUE(rifle->enabled());
  EXPECT_TRUE(shooting->enabled());
  EXPECT_TRUE(trial->enabled());
  // The trial was enabled at the end of the count; it needs one more frame of its own before its
  // timer runs.
  app->Frame();
  EXPECT_TRUE(trial->isTimerRunning);
  EXPECT_EQ(countdown->countdown->color.a, 0.0f) << "the number has faded";

  // Restart: the run stops and the count begins again.
  countdown->Restart();
  app->Frame();
  EXPECT_TRUE(countdown->enabled());
  EXPECT_FALSE(trial->enabled());
  EXPECT_FALSE(rifle->enabled());
  EXPECT_EQ(countdown->currentTime, 3);
  // Slightly more than the three seconds of the count, so the end does not depend on a single
  // frame.
  app->RunFor(3.1f);
  EXPECT_TRUE(trial->enabled());
  EXPECT_TRUE(rifle->enabled());

  // Switched off in the middle of a count, it hands the controls back.
  countdown->Restart();
  app->RunFor(1.0f);
  EXPECT_FALSE(rifle->enabled());
  // No frame follows, so the controls must come back during the deactivation itself; an inactive
  // object would get no later update to do it.
  go->SetActive(false);
  EXPECT_TRUE(rifle->enabled());
  EXPECT_TRUE(shooting->enabled());
}

TEST_F(TimeTrial, TheZoneTellsItsAncestorsWhenThePlayerEntersOrStays) {
  GameObject* mode = GameObject::Create("Game Mode");
  auto* listener = mode->AddComponent<ZoneListener>();
  GameObject* zone = GameObject::Create("Zone");
  // The listener sits on the parent, so the messages have to travel up from the zone to be
  // counted.
  zone->transform()->SetParent(mode->transform(), false);
  auto* trigger = zone->AddComponent<LevelTrigger>();
  GameObject* crate = GameObject::Create("Crate");
  auto* crateBox = crate->AddComponent<BoxCollider>();
  Collider* playerBody = player->GetComponent<Collider>();
  ASSERT_NE(playerBody, nullptr);
  // The trigger methods are called directly, so the outcome does not depend on physics steps or on
  // where the objects stand.
  trigger->OnTriggerEnter(crateBox);
  trigger->OnTriggerStay(crateBox);
  // The counters only go up, so a sum of zero means that neither message was sent for the crate.
  EXPECT_EQ(listener->toggles + listener->checks, 0);
  trigger->OnTriggerEnter(playerBody);
  trigger->OnTriggerStay(playerBody);
  trigger->OnTriggerStay(playerBody);
  EXPECT_EQ(listener->toggles, 1);
  // One enter gives one toggle, while both stays give a check: staying repeats its message on
  // every call.
  EXPECT_EQ(listener->checks, 2);
  // Nobody listening is no error.
  Object::Destroy(listener);
  app->Frame();
  // There is nothing to compare here; the call passes by returning normally with no listener left.
  trigger->OnTriggerEnter(playerBody);
}

// Sets up one stage of two minions and a boss, followed by an end switch. The stage drives the
// timer, and clearing it reveals the end switch through nextStage.
class PracticeStages : public TimeTrial {
 protected:
  PracticeStages() {
    // The timer comes before the switches, which look it up by name. It is disabled so that
    // entering the stage starts the run, not the first frame.
    timer = Trial();
    timer->SetEnabled(false);
    for (int i = 0; i < 3; ++i) targets.push_back(Target());
    targets[2]->boss = true;
    // Without this a fallen minion could rise again while the test is still working through the
    // stage.
    for (TargetScript* t : targets) t->autoRaise = false;
    stage = Switch("Stage", targets, true, false);
    end = Switch("End", {}, false, true);
    stage->timeTrial = true;
    stage->nextStage = end;
    app->Frame();
  }
  InteractiveSwitch* Switch(const char* name, const std::vector<TargetScript*>& list, bool visible, bool levelEnd) {
    GameObject* go = GameObject::Create(name);
    // Kept inactive until targets and flags are filled in, so the switch comes on already knowing
    // whether to show itself and whether it ends the level.
    go->SetActive(false);
    go->AddComponent<BoxCollider>()->SetIsTrigger(true);
    go->AddComponent<MeshRenderer>();
    auto* s = go->AddComponent<InteractiveSwitch>();
    for (TargetScript* t : list) s->targets.emplace_back(t);
    s->startVisible = visible;
    s->levelEnd = levelEnd;
    go->SetActive(true);
    return s;
  }
  // Needs both the collider and the renderer on. A false result therefore means at least one is
  // off, not necessarily both.
  static bool Visible(InteractiveSwitch* s) {
    return s->GetComponent<BoxCollider>()->enabled() && s->GetComponent<MeshRenderer>()->enabled();
  }
  Collider* Body() { return player->GetComponent<Collider>(); }

  TPSBundleTimeTrial* timer = nullptr;
  std::vector<TargetScript*> targets;
  InteractiveSwitch* stage = nullptr;
  InteractiveSwitch* end = nullptr;
};

TEST_F(PracticeStages, MinionsThenTheBossThenTheEndSwitchStopsTheTimer) {
  EXPECT_EQ(stage->timer.get(), timer) << "found on the object named Timer";
  EXPECT_TRUE(Visible(stage));
  EXPECT_FALSE(Visible(end));
  EXPECT_EQ(end->currentState, InteractiveSwitch::kLevelEnd);

  // A target's collider stands in for anything that is not the player.
  stage->OnTriggerEnter(targets[0]->GetComponent<Collider>());
  EXPECT_EQ(stage->currentState, InteractiveSwitch::kIdle) << "only the player sets it off";
  stage->OnTriggerEnter(Body());
  // Checked without a frame in between: entering the switch must start the timer within the call
  // itself.
  EXPECT_TRUE(timer->isTimerRunning);
  EXPECT_FALSE(Visible(stage));
  EXPECT_EQ(stage->currentState, InteractiveSwitch::kMinions);
  EXPECT_EQ(stage->boss.get(), targets[2]);
  EXPECT_TRUE(targets[2]->dead) << "the boss waits down";
  EXPECT_FALSE(targets[0]->dead);

  targets[0]->Kill();
  // The stage looks at its targets once per frame. With one of two minions down it must stay in
  // the same state and keep the boss down.
  app->Frame();
  EXPECT_EQ(stage->currentState, InteractiveSwitch::kMinions);
  EXPECT_TRUE(targets[2]->dead);
  targets[1]->Kill();
  app->Frame();
  EXPECT_EQ(stage->currentState, InteractiveSwitch::kBoss);
  EXPECT_FALSE(targets[2]->dead) << "the boss rises";
  // This second counts toward the run, which is why the saved best time at the end must exceed
  // 0.9.
  app->RunFor(1.0f);
  targets[2]->Kill();
  app->Frame();
  EXPECT_FALSE(Visible(stage));
  EXPECT_TRUE(Visible(end));

  // Clearing the targets did not finish the job: the player still has to enter the end switch,
  // which stops the timer and saves the time.
  end->OnTriggerEnter(Body());
  EXPECT_FALSE(timer->isTimerRunning);
  EXPECT_FALSE(Visible(end));
  EXPECT_GT(PlayerPrefs::GetFloat(TPSBundleTimeTrial::kBestKey, 0.0f), 0.9f);
}

TEST_F(PracticeStages, AStageWithoutABossEndsOnlyWhenEveryTargetIsDown) {
  // Cleared after the setup but before the player enters, which works because the stage picks its
  // boss on entering.
  targets[2]->boss = false;
  stage->OnTriggerEnter(Body());
  EXPECT_EQ(stage->boss.get(), nullptr);
  targets[0]->Kill();
  targets[1]->Kill();
  app->Frame();
  // Two fallen targets would have brought up the boss in the other test. Here the third is an
  // ordinary target and has to fall too.
  EXPECT_EQ(stage->currentState, InteractiveSwitch::kMinions) << "one still stands";
  EXPECT_FALSE(Visible(end));
  targets[2]->Kill();
  app->Frame();
  EXPECT_TRUE(Visible(end));
}

}  // namespace
}  // namespace sl::game
