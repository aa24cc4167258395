// The controller's HUD: balances, the item shop, the start panel, the objective counters, the
// time limit and its display, and the complete and failed panels.
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/LoadingScreen.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerSettings.h"
#include "tests/game/mission/MissionFixture.h"

namespace sl::game::test {
namespace {

using MissionHudTest = MissionFixture;

struct BuyCase {
  const char* name;
  std::string item;
  int grenades, health, cash;
  float price;
  // after the purchase
  int wantGrenades, wantHealth, wantCash;
  // True only when cash is short. A full slot or an unknown item also buys nothing, but opens no
  // panel.
  bool failedShown;
};

// The purchase runs on the controller before Begin, so the cases cover buyItem alone, without
// spawns or a running mission.
class BuyItem : public MissionFixture, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyItem, ChargesCashAndCountsTheItem) {
  const BuyCase& c = GetParam();
  GameManager::SetGrenade(c.grenades);
  GameManager::SetHealth(c.health);
  PlayerData::SetCash(c.cash);
  // Both prices are the same, so a case has one price whichever item it buys.
  lc->GrenadePrice = c.price;
  lc->HealthPrice = c.price;
  lc->buyItem(c.item);
  EXPECT_EQ(GameManager::Grenade(), c.wantGrenades);
  EXPECT_EQ(GameManager::Health(), c.wantHealth);
  EXPECT_EQ(PlayerData::Cash(), c.wantCash);
  EXPECT_EQ(lc->PurchaseFailed->activeSelf(), c.failedShown);
  // A refused purchase need not write the balance text, so the text is compared only when cash was
  // spent.
  if (c.wantCash != c.cash) {
    EXPECT_EQ(lc->CashText->text, Str(c.wantCash));
  }
}

// The charge drops the fraction: a price of 99.9 takes 99 and leaves 1 of 100. Cash equal to the
// price is enough. The two full cases have plenty of cash, so it is the limit of 3 grenades or 1
// health item that stops them.
INSTANTIATE_TEST_SUITE_P(
    Purchases, BuyItem,
    ::testing::Values(BuyCase{"GrenadeWithExactCash", "Grenade", 2, 0, 150, 150.0f, 3, 0, 0, false},
                      BuyCase{"HealthWithExactCash", "Health", 0, 0, 150, 150.0f, 0, 1, 0, false},
                      BuyCase{"PriceTruncatedWhenCharged", "Grenade", 0, 0, 100, 99.9f, 1, 0, 1, false},
                      BuyCase{"GrenadeShortOfCash", "Grenade", 1, 0, 149, 150.0f, 1, 0, 149, true},
                      BuyCase{"HealthShortOfCash", "Health", 0, 0, 10, 150.0f, 0, 0, 10, true},
                      BuyCase{"GrenadesFull", "Grenade", 3, 0, 1000, 10.0f, 3, 0, 1000, false},
                      BuyCase{"HealthFull", "Health", 0, 1, 1000, 10.0f, 0, 1, 1000, false},
                      BuyCase{"UnknownItem", "Rifle", 0, 0, 1000, 10.0f, 0, 0, 1000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionHudTest, TheThirdGrenadeFillsTheSlotAndDisablesItsButton) {
  GameManager::SetGrenade(2);
  PlayerData::SetCash(500);
  lc->GrenadePrice = 100.0f;
  lc->HealthPrice = 250.0f;
  // Fills the labels from the saved counts before anything is bought, which gives the starting
  // state to compare with.
  lc->checkItem();
  EXPECT_EQ(lc->GrenadeText->text, "2/3");
  EXPECT_EQ(lc->GrenadePriceText->text, "100");
  EXPECT_TRUE(lc->GrenadeButton->interactable);
  EXPECT_EQ(lc->HealthText->text, "0/1");
  EXPECT_EQ(lc->HealthPricetext->text, "250");
  EXPECT_TRUE(lc->HealthButton->interactable);
  lc->buyItem("Grenade");
  EXPECT_EQ(lc->GrenadeText->text, "3/3");
  EXPECT_EQ(lc->GrenadeCountIG->text, "3");
  EXPECT_EQ(lc->GrenadePriceText->text, "Max");
  EXPECT_FALSE(lc->GrenadeButton->interactable);
  // 500 - 100 = 400, and the health item for 250 then leaves 150.
  EXPECT_EQ(lc->CashText->text, "400");
  lc->buyItem("Health");
  EXPECT_EQ(lc->HealthText->text, "1/1");
  EXPECT_EQ(lc->HealthPricetext->text, "Max");
  EXPECT_FALSE(lc->HealthButton->interactable);
  EXPECT_EQ(lc->CashText->text, "150");
}

struct TimeCase {
  // Seconds left before DisplayTime adds its one second.
  float remaining;
  const char* text;
  bool red;
};

class DisplayTime : public MissionFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(DisplayTime, ShowsOneSecondMoreAndTurnsRedBelowFive) {
  const TimeCase& c = GetParam();
  // A colour that is plainly not red, so an untouched text can be told from a reddened one.
  Color before{0.2f, 0.9f, 0.2f, 1.0f};
  lc->timeText->color = before;
  lc->DisplayTime(c.remaining);
  EXPECT_EQ(lc->timeText->text, c.text);
  EXPECT_EQ(lc->timeText->color, c.red ? Color::red : before);
}

// One second is added and the fraction dropped: 59.4 becomes 60.4 and reads 01:00. The limit of
// five applies after the addition, so 4.0 reads 00:05 and keeps its colour, while 3.9 becomes 4.9,
// reads 00:04 and turns red.
INSTANTIATE_TEST_SUITE_P(Times, DisplayTime,
                         ::testing::Values(TimeCase{59.4f, "01:00", false}, TimeCase{125.0f, "02:06", false},
                                           TimeCase{4.0f, "00:05", false}, TimeCase{3.9f, "00:04", true},
                                           TimeCase{0.5f, "00:01", true}));

TEST_F(MissionHudTest, StartPanelFillsTheMissionsObjectiveLines) {
  lc->timeRemaining = 48.0f;
  BeginAndSpawn(5);
  // The scene has no barrels, so the test sets the live count and switches on the barrel line
  // itself. StartPanel then copies the 3 into BarelStatic, the total that later counts are shown
  // against.
  lc->BarelDynamic = 3;
  lc->MissionUi[2].Enabled = true;
  // The panel has already opened once during the spawn run. This second call takes in the values
  // just set.
  lc->StartPanel();
  EXPECT_TRUE(lc->StartMenuPanel->activeSelf());
  EXPECT_EQ(lc->EnemyStatic, 6);
  EXPECT_EQ(lc->BarelStatic, 3);
  auto idle = [&](int k) { return lc->MissionUIStart[k].MissionUi->GetComponent<Idle>(); };
  EXPECT_EQ(idle(0)->countEnemy->text, "X6");
  EXPECT_EQ(idle(2)->countEnemy->text, "X3");
  EXPECT_EQ(idle(5)->countEnemy->text, "48s");
  EXPECT_EQ(idle(0)->IdleText->text, "objective 0");
  EXPECT_EQ(idle(5)->additionalText->text, "hint 5");
  for (int k : {0, 2, 5}) EXPECT_TRUE(lc->MissionUIStart[k].MissionUi->activeSelf()) << k;
  for (int k : {1, 3, 4, 6}) EXPECT_FALSE(lc->MissionUIStart[k].MissionUi->activeSelf()) << k;
}

TEST_F(MissionHudTest, EachMissionStartIsRecordedWithItsDifficulty) {
  BeginAndSpawn(5);
  const struct {
    float difficulty;
    const char* item;
  } cases[] = {{1, "Start 5 Normal"}, {0, "Start 5 Easy"}, {2, "Start 5 Hard"}};
  // Each round calls StartPanel again in the same scene, so the events pile up in one file and
  // only the newest two belong to the round.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    PlayerSettings::Set(Setting::Difficulty, c.difficulty);
    lc->StartPanel();
    AnalyticsSystem::Get().Flush();
    std::vector<sl::test::SelectContent> events = sl::test::ReadSelectContent(analyticsFile);
    // Fatal, because the index size() - 2 below would wrap around on a shorter list.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], (sl::test::SelectContent{"LevelStart", "Start 5"}));
    EXPECT_EQ(events.back(), (sl::test::SelectContent{"Difficulty", c.item}));
  }
}

TEST_F(MissionHudTest, AMissionThatPlacedNoEnemyFailsAtItsStartSayingItCouldNotStart) {
  // Changed before Begin, so the director finds a count of zero in each group when it spawns.
  for (auto& pack : director->AI_PlayerPack) pack.SpawnCountEnemy = {0};
  // Build makes no title text for the failed panel, so the test supplies one to read the message
  // from.
  lc->DeadMainText = NewText("DeadTitle");
  LogCapture log;
  BeginAndSpawn(1);  // the start panel's time has come
  EXPECT_EQ(director->AllSpawnEnemyCount, 0);
  EXPECT_FALSE(lc->StartMenuPanel->activeSelf());
  EXPECT_TRUE(lc->MissionFailedPanel->activeSelf()) << "instead of waiting for ever";
  EXPECT_EQ(lc->DeadMainText->text, "Mission could not start");
  EXPECT_TRUE(log.Contains("Mission 1 has no enemy to count", LogType::Error));
}

TEST_F(MissionHudTest, PlayStartsTheTimerShowsHeldItemsAndCountsObjectives) {
  GameManager::SetGrenade(1);
  GameManager::SetHealth(0);
  lc->timeRemaining = 30.0f;
  BeginAndSpawn(3);
  lc->BarelDynamic = 2;
  lc->MissionUi[2].Enabled = true;
  lc->FalseStartPanel();
  EXPECT_FALSE(lc->StartMenuPanel->activeSelf());
  EXPECT_TRUE(lc->timerIsRunning);
  EXPECT_TRUE(lc->GrenadeButtonInGame->activeSelf());
  EXPECT_FALSE(lc->HealthButtonInGame->activeSelf());
  EXPECT_EQ(lc->EnemyStatic, 2);
  // Stands in for one enemy killed and one barrel blown up. The totals were taken when play began,
  // so both lines must now read "1/2", what is left over the total.
  director->AllSpawnEnemyCount = 1;
  lc->BarelDynamic = 1;
  app->RunFor(1.0f);
  EXPECT_EQ(lc->MissionUi[3].ValueText->text, "1/2");
  EXPECT_EQ(lc->MissionUi[2].ValueText->text, "1/2");
  // An upper bound only: time may be added for mission 3, so the check leaves room for twice
  // AddTimeM3 above the 30 s.
  EXPECT_LT(lc->timeRemaining, 30.0f + 2 * GameManager::AddTimeM3());
  // The same extra second as in DisplayTime. The minutes are written as 0, so the check holds only
  // while less than a minute is shown.
  EXPECT_EQ(lc->timeText->text, Format("{0:00}:{1:00}", 0, static_cast<int>(lc->timeRemaining + 1.0f)));
}

class TimeOut : public MissionFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TimeOut, StopsTheTimerOnceAndFailsOnlyMissionFive) {
  int mission = GetParam();
  // Half a second, so that the limit passes in the middle of the one-second run below and several
  // frames follow it.
  lc->timeRemaining = 0.5f;
  BeginAndSpawn(mission);
  lc->FalseStartPanel();
  ASSERT_TRUE(lc->TimerBool);
  GameObject* player = lc->Player->gameObject();
  player->SetActive(true);
  SimplePlayerHealth* health = player->GetComponentInChildren<SimplePlayerHealth>();
  ASSERT_TRUE(health);
  LogCapture log;
  app->RunFor(1.0f);
  // Exactly one message: the frames after the timeout must not report it again.
  EXPECT_EQ(log.Count("Time has run out!"), 1);
  EXPECT_FALSE(lc->timerIsRunning);
  EXPECT_FALSE(lc->TimerBool);
  // Set to exactly zero, where a plain countdown would end slightly below it.
  EXPECT_EQ(lc->timeRemaining, 0.0f);
  EXPECT_EQ(health->dead, mission == 5) << "only mission 5's time limit kills the player";
}

INSTANTIATE_TEST_SUITE_P(TimedMissions, TimeOut, ::testing::Values(3, 5, 6));

TEST_F(MissionHudTest, CompletingMissionSevenReportsTheNextMissionAsZero) {
  BeginAndSpawn(7);
  lc->FalseStartPanel();
  // The time and the flag are set by hand, so that there is a running timer for the completion to
  // stop.
  lc->timeRemaining = 10.0f;
  lc->TimerBool = true;
  // Slow motion at the moment of completion, which MissionComplete has to set back to normal
  // speed.
  Time::timeScale = 0.25f;
  lc->MissionComplete();
  EXPECT_TRUE(lc->MissionComplete_bool);
  EXPECT_TRUE(lc->MissionCompletePanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(lc->Mission, 0);
  std::vector<std::string> items = AnalyticsItems();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[items.size() - 2], "Complete 7");
  // The second event carries the next mission. After 7 it is 0, not 8, and the controller's
  // Mission field agrees.
  EXPECT_EQ(items.back(), "CompleteP 0");
  app->RunFor(0.5f);
  // A timer still running would have fallen to about 9.5 by now.
  EXPECT_FLOAT_EQ(lc->timeRemaining, 10.0f);  // the timer stops with the mission
}

TEST_F(MissionHudTest, FailingShowsThePanelAndReportsTheMission) {
  BeginAndSpawn(3);
  // Failing while time stands still: the panel has to bring the clock back to 1.
  Time::timeScale = 0.0f;
  lc->MissionFailed();
  EXPECT_TRUE(lc->MissionFailedPanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(AnalyticsItems().back(), "Failed 3");
}

TEST_F(MissionHudTest, BalancesShowTheSavedGoldAndCash) {
  PlayerData::SetGold(12);
  PlayerData::SetCash(3400);
  lc->UpdateUi();
  EXPECT_EQ(lc->GoldText->text, "12");
  EXPECT_EQ(lc->CashText->text, "3400");
}

}  // namespace
}  // namespace sl::game::test

namespace sl::game::test {
namespace {

// Uses a registered scene and not MissionFixture, because a restart loads the scene by name and
// needs a builder that can run again. The builder makes just a controller, so a new controller is
// the sign of a reload.
class MissionRestartTest : public sl::test::GameFixture {
 protected:
  MissionRestartTest() {
    RegisterGameTypes();
    SceneManager::RegisterScene("RestartRoom", [](Scene&) {
      GameObject::Create("Controller")->AddComponent<LevelController_Korvid>();
      return true;
    });
    SceneManager::SetAsyncLoadSeconds(0.2f);
    // Saved before the load, so that the controller of the first scene and the one after the
    // restart both read mission 4.
    GameManager::SetMissionCount(4);
    SceneManager::LoadScene("RestartRoom");
    app->RunFrames(1);
  }
};

TEST_F(MissionRestartTest, ReloadsTheSceneAtOnceWithoutALoadingScreen) {
  // A copy of the reference, which keeps pointing at the first controller when instance moves on.
  // It tests false once that controller is destroyed.
  ObjectRef<LevelController_Korvid> first = LevelController_Korvid::instance;
  ASSERT_TRUE(first);
  // Restarting from a paused game must leave the reloaded scene running at normal speed.
  Time::timeScale = 0.0f;
  first->MissionRestart();
  EXPECT_EQ(Time::timeScale, 1.0f);
  app->RunFrames(2);
  EXPECT_FALSE(first);
  ASSERT_TRUE(LevelController_Korvid::instance);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "RestartRoom");
  // The new controller reads the saved mission, so a restart repeats mission 4 and does not
  // advance.
  EXPECT_EQ(LevelController_Korvid::instance->Mission, 4);
}

TEST_F(MissionRestartTest, ReloadsUnderTheLoadingScreenWhenThereIsOne) {
  // Created after the room has loaded, so the same scene now restarts by way of the screen.
  GameObject* root = GameObject::Create("LoadingScreen");
  root->AddComponent<CanvasGroup>();
  LoadingScreen* screen = root->AddComponent<LoadingScreen>();
  ObjectRef<LevelController_Korvid> first = LevelController_Korvid::instance;
  first->MissionRestart();
  app->RunFrames(1);
  EXPECT_TRUE(screen->isLoading);
  EXPECT_TRUE(first);  // held behind the screen
  // Covers the 0.2 s load and the time the screen holds the old scene, after which the first
  // controller must be gone.
  app->RunFor(2.0f);
  EXPECT_FALSE(first);
  EXPECT_TRUE(LevelController_Korvid::instance);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "RestartRoom");
}

}  // namespace
}  // namespace sl::game::test
