// The mission-complete panel: bars, pop-in, the reward saved once, the count-ups and the claim.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/MissionComplete.h"
#include "game/progress/GameManager.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/LoadingScreen.h"
#include "tests/game/mission/MissionEndFixture.h"

namespace sl::game {
namespace {

// Sprite path that Open hands to the panel as NextMissionTexture. DoneMarks compares against the
// same constant, so a mark counts as done only once its sprite is this one.
constexpr const char* kDone = "textures/ui/mark_done.png";

// Each test starts from the balances and scores set in the constructor and builds its panel with
// Open. A test that loops over cases must put back the saved values that a reward or claim has
// changed, because the store is shared by the cases of one test.
class MissionCompleteTest : public test::MissionEndFixture {
 protected:
  MissionCompleteTest() {
    PlayerData::SetLevel(1);
    PlayerData::SetLevelCount(1400.0f);
    PlayerData::SetGold(3);
    PlayerData::SetCash(100);
    // Score values 10 a kill, 5 a head shot, 20 a barrel, 50 a car; 5 kills, 2 head shots, 1 barrel.
    scores = GameObject::Create("GameController")->AddComponent<GameManager_Korvid>();
    scores->KillScore = 10, scores->HeadShootScore = 5, scores->BarelScore = 20, scores->CarScore = 50;
    // With these figures the reward is 5 x 10 + 2 x 5 + 1 x 20 = 80, the cash that the reward
    // tests expect. Kills and head shots are paid as separate counts.
    scores->KillCount = 5, scores->HeadshootCount = 2, scores->BarelCount = 1;
  }

  // The panel as the level controller shows it after mission `mission`: both bars run 0..7 and
  // the mark of mission k + 1 is done at bar value k + 1 (k + 0.9 for the mission bar's mark).
  MissionComplete* Open(int mission, float levelMax = 7.0f) {
    // Saved before the panel is built, because the panel takes its mission from GameManager and
    // not from an argument.
    GameManager::SetMissionCount(mission);
    GameObject* root = GameObject::Create("MissionCompletePanel");
    // The root stays inactive while components and fields are added, so the panel first wakes at
    // the SetActive(true) below, with its lists and references filled in.
    root->SetActive(false);
    auto* body = GameObject::Create("Reward", root->transform())->AddComponent<RectTransform>();
    auto text = [&](const char* name) { return GameObject::Create(name, root->transform())->AddComponent<Text>(); };
    auto slider = [&](const char* name, float max) {
      auto* s = GameObject::Create(name, root->transform())->AddComponent<Slider>();
      s->maxValue = max;
      return s;
    };
    panel = root->AddComponent<MissionComplete>();
    panel->rewardPanel = body;
    panel->MissionSlider = missionBar = slider("MissionBar", 7.0f);
    panel->LevelSlider = levelBar = slider("LevelBar", levelMax);
    panel->LevelCountText = levelCount = text("LevelCount");
    panel->LevelText = levelText = text("Level");
    panel->GoldText = gold = text("Gold");
    panel->XPText = xp = text("XP");
    panel->NextMissionTexture = kDone;
    panel->speed = 2.0f;
    marks.clear();
    for (int k = 0; k < 7; ++k) {
      marks.push_back(GameObject::Create("Mark", root->transform())->AddComponent<Image>());
      panel->MissionCount.push_back(marks.back());
    }
    // Eight entries for seven marks, so that mission 8 has an entry too. The cap of 7 makes the
    // last two equal: the targets are 1, 2, ... 7, 7 and the mark thresholds 0.9, 1.9, ... 6.9,
    // 6.9.
    for (int k = 0; k < 8; ++k) {
      const float done = static_cast<float>(std::min(k + 1, 7));
      panel->BarCount.push_back(done);
      panel->nextmissionEnable.push_back(done - 0.1f);
      panel->LevelBarCount.push_back(done);
    }
    for (int i = 0; i < 4; ++i) {
      auto* src = GameObject::Create("Sound", root->transform())->AddComponent<AudioSource>();
      // Without play on awake, isPlaying() turns true only when the panel itself starts the sound.
      src->playOnAwake = false;
      src->clip = AudioClip::Create("s", 44100, 1, 44100);
      sounds.push_back(src);
      panel->MissionCompleteAudio.push_back(src);
    }
    root->SetActive(true);
    return panel;
  }

  // One flag per mark in mission order, read from the sprite each mark shows at the moment of the
  // call.
  std::vector<bool> DoneMarks() const {
    std::vector<bool> done;
    for (Image* m : marks) done.push_back(m->sprite == kDone);
    return done;
  }

  // Raw pointers into the scene. Those below this one are refilled by Open, so after destroying a
  // panel a test has to open the next one before it reads them again.
  GameManager_Korvid* scores = nullptr;
  MissionComplete* panel = nullptr;
  Slider *missionBar = nullptr, *levelBar = nullptr;
  Text *levelCount = nullptr, *levelText = nullptr, *gold = nullptr, *xp = nullptr;
  std::vector<Image*> marks;
  std::vector<AudioSource*> sounds;
};

TEST_F(MissionCompleteTest, OpeningShowsTheLevelSoFar) {
  struct Case {
    int mission;
    float levelCount;
    float levelBar, missionBar;
    const char* text;
    int firstScore;
    int doneMarks;
  };
  // A mission is worth a seventh of the level's points, and the panel opens with the share of the
  // missions before it. Mission 4 of a 1400 level shows 3 x 200 = 600; mission 3 of a 2800 level
  // shows 2 x 400 = 800.
  for (Case c : {Case{1, 1400, 0, 0, "0/1400", 0, 0}, Case{4, 1400, 3, 3, "600/1400", 600, 3},
                 Case{3, 2800, 2, 2, "800/2800", 800, 2}, Case{7, 1400, 6, 6, "1200/1400", 1200, 6}}) {
    SCOPED_TRACE(c.mission);
    PlayerData::SetLevelCount(c.levelCount);
    Open(c.mission);
    app->Frame();
    EXPECT_EQ(panel->LevelStaticCount, c.mission - 1);
    EXPECT_EQ(levelBar->value(), c.levelBar);
    EXPECT_EQ(missionBar->value(), c.missionBar);
    EXPECT_EQ(levelCount->text, c.text);
    EXPECT_EQ(levelText->text, "1");
    EXPECT_EQ(panel->firstScore, c.firstScore);
    // The marks of the earlier missions are done from the start. The current mission's own mark
    // stays plain until the bar has run.
    std::vector<bool> want(7, false);
    for (int k = 0; k < c.doneMarks; ++k) want[static_cast<size_t>(k)] = true;
    EXPECT_EQ(DoneMarks(), want);
    // Destroyed at once, so that the next case does not run with two panels in the scene.
    Object::DestroyImmediate(panel->gameObject());
  }
}

TEST_F(MissionCompleteTest, PopsInAfterOneAndAHalfSecondsThenFillsTheBars) {
  Open(2);
  // Just short of the 1.5 s pop-in. The next step ends at 1.55 s, just past it, so the two groups
  // of checks pin the moment from both sides.
  app->RunFor(1.45f);
  EXPECT_FALSE(panel->Tesing);
  EXPECT_EQ(missionBar->value(), 1.0f);  // the bars wait for the pop-in
  EXPECT_FALSE(sounds[0]->isPlaying());
  app->RunFor(0.1f);
  EXPECT_TRUE(panel->Tesing);
  EXPECT_TRUE(sounds[0]->isPlaying());
  // The reward body pops in enlarged and shrinks: it is still more than three times its size here
  // and exactly 1 at 2.15 s.
  EXPECT_GT(panel->rewardPanel->transform()->localScale().x, 3.0f);
  // Mission 2 starts at bar value 1.0 and its mark is done at 1.9. That is 0.9 / 2 = 0.45 s of
  // filling, over at about 1.95 s and so within this run.
  app->RunFor(0.6f);  // the bar runs 0.9 units at 2 a second
  EXPECT_EQ(panel->rewardPanel->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_TRUE(panel->valueStop);
  EXPECT_EQ(DoneMarks(), (std::vector<bool>{true, true, false, false, false, false, false}));
  EXPECT_TRUE(panel->LevelComplete);
}

TEST_F(MissionCompleteTest, RewardIsSavedOnceWhenTheLevelBarReachesOne) {
  // In the second case the level bar's maximum of 1 lies below its target of 2: the bar stays
  // full and the fill step runs on every frame.
  struct Case {
    int mission;
    float levelMax;
  };
  for (Case c : {Case{1, 7.0f}, Case{2, 1.0f}}) {
    SCOPED_TRACE(c.mission);
    // The case before has paid into both balances, so they go back to the values the sums below
    // start from.
    PlayerData::SetGold(3);
    PlayerData::SetCash(100);
    Open(c.mission, c.levelMax);
    LogCapture log;
    // The mission bar needs 0.45 s after the pop-in, until about 1.95 s, so at 1.8 s nothing may
    // have been paid yet.
    app->RunFor(1.8f);
    EXPECT_FALSE(panel->ScoreCheck);
    EXPECT_EQ(PlayerData::Cash(), 100);
    app->RunFor(1.1f);
    ASSERT_TRUE(panel->ScoreCheck);
    EXPECT_EQ(panel->AllXP, 80);
    // The gold is not a fixed amount. The test accepts 2 to 5 and works out the expected balance
    // from the AllGold that the panel reports.
    EXPECT_GE(panel->AllGold, 2);
    EXPECT_LE(panel->AllGold, 5);
    EXPECT_EQ(PlayerData::Cash(), 180);
    EXPECT_EQ(PlayerData::Gold(), 3 + panel->AllGold);
    app->RunFor(6.0f);  // the count-ups run out; the bar stays full
    // Paid once, 100 + 80 = 180. A second payment during these six seconds would show as 260.
    EXPECT_EQ(PlayerData::Cash(), 180);
    EXPECT_EQ(PlayerData::Gold(), 3 + panel->AllGold);
    EXPECT_EQ(gold->text, std::to_string(panel->AllGold));
    EXPECT_EQ(xp->text, "80");
    EXPECT_TRUE(log.Contains("Elapsed Time: "));
    Object::DestroyImmediate(panel->gameObject());
  }
}

TEST_F(MissionCompleteTest, ARewardOnTheLargestBalancesKeepsThem) {
  const int top = std::numeric_limits<int>::max();
  PlayerData::SetGold(top);
  // Cash is 10 below the largest int and the reward is 80, so a plain sum would overflow. The
  // balance has to stop at the maximum, while AllXP still reports the full 80.
  PlayerData::SetCash(top - 10);
  Open(3);
  app->Frame();
  panel->Claim();
  EXPECT_EQ(panel->AllXP, 80);
  EXPECT_EQ(PlayerData::Gold(), top);
  EXPECT_EQ(PlayerData::Cash(), top);
}

TEST_F(MissionCompleteTest, BarrelsAndCarsPayTheirScoresWithTheKills) {
  // The Game scene's values: 40 a body kill, 60 a head shot, 15 a barrel, 30 a car.
  struct Case {
    int kills, heads, barrels, cars, cash;
  };
  // The third case adds all four kinds: 3 x 40 + 2 x 60 + 2 x 15 + 1 x 30 = 300. The others have
  // no kills at all, so barrels and cars must pay by themselves.
  for (Case c : {Case{0, 0, 1, 0, 15}, Case{0, 0, 0, 1, 30}, Case{3, 2, 2, 1, 300}, Case{0, 0, 4, 3, 150}}) {
    SCOPED_TRACE(c.cash);
    scores->KillScore = 40, scores->HeadShootScore = 60, scores->BarelScore = 15, scores->CarScore = 30;
    scores->KillCount = c.kills, scores->HeadshootCount = c.heads, scores->BarelCount = c.barrels,
    scores->CarCount = c.cars;
    PlayerData::SetCash(100);
    Open(1);
    // Past the payment at about 2.5 s. The count-up of the text takes longer and is checked after
    // the further run below.
    app->RunFor(3.0f);
    ASSERT_TRUE(panel->ScoreCheck);
    EXPECT_EQ(panel->AllXP, c.cash);
    EXPECT_EQ(PlayerData::Cash(), 100 + c.cash);
    app->RunFor(6.0f);
    EXPECT_EQ(xp->text, std::to_string(c.cash)) << "the panel counts it up";
    Object::DestroyImmediate(panel->gameObject());
  }
}

TEST_F(MissionCompleteTest, LevelPointsCountUpToThisMissionsShare) {
  Open(1);
  std::vector<std::string> shown;
  app->RunFor(2.6f);  // reward given at about 2.5 s; the count starts 0.1 s later
  ASSERT_TRUE(panel->ScoreCheck);
  for (int i = 0; i < 120; ++i) {
    app->Frame();
    // Keeps a text only when it differs from the one before, so the list holds the steps of the
    // count however many frames each step lasted.
    if (shown.empty() || shown.back() != levelCount->text) shown.push_back(levelCount->text);
  }
  EXPECT_EQ(panel->currentScore, 200);
  // More than ten different texts show that the number climbs gradually; a jump straight to 200
  // would leave one or two.
  ASSERT_GT(shown.size(), 10u);
  EXPECT_EQ(shown.back(), "200/1400");
  // Below any shown value, so that a first text of 0 passes the comparison.
  int last = -1;
  for (const std::string& s : shown) {
    // The part before the slash is the running count, 200 in "200/1400". It may repeat or rise but
    // never fall, and the total behind the slash must not change.
    const int v = std::stoi(s.substr(0, s.find('/')));
    EXPECT_GE(v, last) << s;
    EXPECT_EQ(s.substr(s.find('/')), "/1400");
    last = v;
  }
}

TEST_F(MissionCompleteTest, ClaimAdvancesTheMissionOrLevelsUp) {
  struct Case {
    int mission;
    bool levelBarFilled;
    int nextMission, level;
    float levelCount;
  };
  // A filled bar levels up only on mission 7: the mission goes back to 1, the level to 2 and the
  // level's points from 1400 to 2800. Mission 7 with an unfilled bar moves on to 8 instead.
  for (Case c : {Case{7, true, 1, 2, 2800}, Case{3, true, 4, 1, 1400}, Case{7, false, 8, 1, 1400},
                 // Mission 8 closes the level, so the saved mission never passes 8.
                 Case{8, false, 1, 2, 2800}}) {
    SCOPED_TRACE(c.mission);
    PlayerData::SetLevel(1);
    PlayerData::SetLevelCount(1400.0f);
    Open(c.mission);
    // Three seconds let the bars finish. After 0.1 s the pop-in has not even begun, so
    // LevelComplete is still false when the claim is made.
    app->RunFor(c.levelBarFilled ? 3.0f : 0.1f);
    EXPECT_EQ(panel->LevelComplete, c.levelBarFilled);
    // The load counter runs on through the cases, so each case compares it with its own starting
    // value.
    const int before = loads;
    panel->Claim();
    panel->Claim();  // a second press before the reload changes nothing
    EXPECT_EQ(GameManager::MissionCount(), c.nextMission);
    EXPECT_EQ(PlayerData::Level(), c.level);
    EXPECT_EQ(PlayerData::LevelCount(), c.levelCount);
    app->Frame();
    EXPECT_EQ(loads, before + 1);
    // The event names the level after the claim, so a level-up is recorded as "Level 2".
    EXPECT_TRUE(sl::test::Logged(Analytics(), "Level", "Level " + std::to_string(c.level)));
  }
}

TEST_F(MissionCompleteTest, ClaimReloadsUnderTheLoadingScreenWhenThereIsOne) {
  LogCapture quiet;  // the bare screen has no mission pictures
  auto* screen = GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen>();
  // The load itself takes only 0.2 s. That nothing has loaded at 0.9 s and one load is counted at
  // 1.2 s is therefore due to the screen's hold.
  SceneManager::SetAsyncLoadSeconds(0.2f);
  Open(3);
  app->Frame();
  panel->Claim();
  EXPECT_TRUE(screen->isLoading);
  app->RunFor(0.9f);
  EXPECT_EQ(loads, 0);  // held for the screen's second
  app->RunFor(0.3f);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(GameManager::MissionCount(), 4);
}

TEST_F(MissionCompleteTest, AnEarlyClaimStillPaysTheRewardOnce) {
  Open(1);
  app->RunFor(0.5f);  // before the pop-in
  panel->Claim();
  EXPECT_EQ(PlayerData::Cash(), 180);
  const int goldAfter = PlayerData::Gold();
  // The starting 3 gold plus a reward of 2 to 5.
  EXPECT_GE(goldAfter, 5);
  EXPECT_LE(goldAfter, 8);
  // These frames run through the reload that the claim asked for, and they must not pay a second
  // time.
  app->RunFrames(3);
  EXPECT_EQ(PlayerData::Cash(), 180);
  EXPECT_EQ(PlayerData::Gold(), goldAfter);
}

TEST(MissionFigures, TheLineReadsKillsHeadShotsAccuracyAndTime) {
  struct Case {
    int kills, headShots, shots, hits;
    float seconds;
    const char* text;
  };
  // Accuracy and seconds are cut down to whole numbers: 5 hits of 7 shots is 71.4 and reads 71%,
  // and 83.6 s reads 01:23. With no shots there is nothing to divide by, and the line reads 0%.
  for (const Case& c : {Case{5, 2, 7, 5, 83.6f, "Kills 5 \u00b7 Head shots 2 \u00b7 Accuracy 71% \u00b7 Time 01:23"},
                        Case{9, 0, 9, 9, 600.0f, "Kills 9 \u00b7 Head shots 0 \u00b7 Accuracy 100% \u00b7 Time 10:00"},
                        // a garrison taken by a grenade: no shot fired
                        Case{3, 0, 0, 0, 4.0f, "Kills 3 \u00b7 Head shots 0 \u00b7 Accuracy 0% \u00b7 Time 00:04"}})
    EXPECT_EQ(MissionComplete::FiguresText(c.kills, c.headShots, c.shots, c.hits, c.seconds), c.text);
}

TEST_F(MissionCompleteTest, TestingMissionIsSavedOnTheFirstFrame) {
  GameManager::SetMissionCount(2);
  MissionComplete* p = Open(2);
  // Open has already activated the panel, but no frame has run since. The test fields can
  // therefore still be set here and are picked up by the first frame.
  p->MissionTesting = 6;
  p->MissionTestingbool = true;
  app->Frame();
  EXPECT_EQ(GameManager::MissionCount(), 6);
  EXPECT_FALSE(p->MissionTestingbool);
  // A different value than 6, so that a repeated save on the second frame would be noticed.
  GameManager::SetMissionCount(3);
  app->Frame();
  EXPECT_EQ(GameManager::MissionCount(), 3);  // once only
}

}  // namespace
}  // namespace sl::game
