// The bot plays the game from a fresh data folder, headless, as a person would: the menu, the
// game scene's start panel (opened 1.5 s after the load), the opening view, play with kills,
// the mission-complete panel with its reward saved, the claim, and the next mission loaded
// under the loading screen; the analytics file tells the story in order. At skill 0 it runs out
// of time in the timed mission 5 and restarts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControls.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Boot.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/MissionRunner.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/MissionState.h"
#include "game/progress/PlayerSettings.h"
#include "game/scenes/LoadingScreen.h"
#include "game/weapon/KillCamera.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "tests/game/AnalyticsLog.h"
#include "tests/game/GameFixture.h"

namespace sl::game::test {
namespace {

class BotMissionTest : public sl::test::GameFixture {
 protected:
  BotMissionTest() { analytics = (std::filesystem::path(dir) / "analytics.jsonl").string(); }

  ~BotMissionTest() override { LevelController_Korvid::runMissionOverride = 0; }

  // The game as the executable starts it, the bot and the mission book added, from the
  // start-up scene (or with a mission forced for the run).
  void Start(float skill, int missions, int mission = 0) {
    bot = new AutoPlayer(skill, 1);
    app->AddSubsystem(std::unique_ptr<AutoPlayer>(bot));
    MissionRunner::Settings s;
    s.missions = missions;
    s.timeoutSeconds = 400.0;
    book = new MissionRunner(s);
    app->AddSubsystem(std::unique_ptr<MissionRunner>(book));
    BootOptions boot;
    boot.contentDir = SCOPELINE_CONTENT_DIR;
    boot.services.analyticsFile = analytics;
    boot.mission = mission;
    BootResult booted = Boot(*app, boot);
    EXPECT_TRUE(booted.ok()) << booted.error;
  }

  std::string analytics;
  AutoPlayer* bot = nullptr;
  MissionRunner* book = nullptr;
};

TEST_F(BotMissionTest, PlaysMissionOneFromAFreshStartToTheClaimAndTheNextMission) {
  std::vector<std::pair<std::string, float>> loads;  // scene name, unscaled time of the load
  int hook = SceneManager::AddSceneLoaded([&](Scene& s) { loads.emplace_back(s.name(), Time::unscaledTime); });
  Start(0.8f, 1);

  float startPanelAt = -1.0f;
  bool openingView = false, played = false, completePanel = false, loadingAfterClaim = false;
  int cashBefore = -1, goldBefore = -1, kills = 0;
  int gameLoadsBeforeEnd = -1;
  for (int f = 0; f < 60 * 500; ++f) {
    app->Frame();
    const MissionState state = MissionState::Read();
    LevelController_Korvid* lc = state.level;
    if (!lc) {
      if (completePanel && LoadingScreen::Instance && LoadingScreen::Instance->isLoading) loadingAfterClaim = true;
      continue;
    }
    if (startPanelAt < 0.0f && state.startPanel) {
      startPanelAt = Time::unscaledTime - loads.back().second;
      cashBefore = PlayerPrefs::GetInt("cash", 0);
      goldBefore = PlayerPrefs::GetInt("Gold", 0);
    }
    GameObject* player = lc->player();
    if (state.startPanel && player && !player->activeInHierarchy() && KillCamera::instance())
      openingView = true;
    SniperScriptLPFP* rifle = FindObjectOfType<SniperScriptLPFP>();
    if (rifle && !state.startPanel) played = true;
    if (state.scores) kills = std::max(kills, state.killCount + state.headshootCount);
    if (!completePanel && state.completePanel) {
      completePanel = true;
      gameLoadsBeforeEnd = static_cast<int>(loads.size());
    }
    if (completePanel && LoadingScreen::Instance && LoadingScreen::Instance->isLoading) loadingAfterClaim = true;
    // The next mission's game scene is up.
    if (completePanel && static_cast<int>(loads.size()) > gameLoadsBeforeEnd && loads.back().first == "Game") break;
  }
  SceneManager::RemoveSceneLoaded(hook);

  ASSERT_FALSE(loads.empty());
  EXPECT_NEAR(startPanelAt, 1.5f, 0.1f) << "the start panel opens 1.5 s after the game scene loads";
  EXPECT_TRUE(openingView) << "the kill camera's opening view runs while the player waits";
  EXPECT_TRUE(played);
  EXPECT_GT(kills, 0);
  ASSERT_TRUE(completePanel) << "bot phase " << AutoPlayer::PhaseName(bot->phase()) << ", shots " << bot->shotsFired();
  EXPECT_GT(PlayerPrefs::GetInt("cash", 0), cashBefore) << "the mission's cash is saved";
  EXPECT_GE(PlayerPrefs::GetInt("Gold", 0), goldBefore + 2) << "2 to 5 gold";
  EXPECT_GE(bot->claims(), 1);
  EXPECT_TRUE(loadingAfterClaim) << "the next mission loads under the loading screen";
  EXPECT_EQ(loads.back().first, "Game");
  EXPECT_EQ(PlayerPrefs::GetInt("MissionCountCount", 0), 2);

  ASSERT_EQ(book->records().size(), 1u);
  EXPECT_EQ(book->records()[0].mission, 1);
  EXPECT_EQ(book->records()[0].result, "completed");
  EXPECT_GT(book->records()[0].cash, 0);

  app->Frame();  // the analytics of the last frame are flushed
  std::vector<std::string> items = sl::test::ItemIds(sl::test::ReadSelectContent(analytics));
  std::vector<std::string> story = {"Start 1", "Complete 1", "CompleteP 2", "Level 1"};
  size_t next = 0;
  for (const std::string& item : items)
    if (next < story.size() && item == story[next]) ++next;
  EXPECT_EQ(next, story.size()) << "found " << next << " of the four events in order among " << items.size();
}

TEST_F(BotMissionTest, WithTheLeftHandedLayoutItWinsMissionOneTappingWhereTheButtonsAreNow) {
  PlayerSettings::Set(Setting::LeftHanded, 1.0f);
  Start(0.8f, 1, 1);
  // Where the bot's fingers held the aim and fire buttons down, as a share of the screen width.
  float aimAt = -1.0f, fireAt = -1.0f;
  for (int f = 0; f < 60 * 420 && !book->done(); ++f) {
    app->Frame();
    const float w = static_cast<float>(Input::screenWidth());
    if (TouchButton* aim = TouchControls::FindButton("Fire2"); aim && aim->pressed())
      aimAt = aim->screenRect().center().x / w;
    if (TouchButton* fire = TouchControls::FindButton("Fire1"); fire && fire->pointerCount() > 0)
      fireAt = fire->screenRect().center().x / w;
  }
  ASSERT_TRUE(book->done()) << "phase " << AutoPlayer::PhaseName(bot->phase());
  EXPECT_EQ(book->records()[0].result, "completed") << "shots " << bot->shotsFired();
  EXPECT_GT(aimAt, 0.0f) << "the aim button was held";
  EXPECT_LT(aimAt, 0.25f) << "under the left thumb";
  EXPECT_GT(fireAt, 0.0f) << "the fire button was pressed";
  EXPECT_LT(fireAt, 0.25f);
}

TEST_F(BotMissionTest, AtSkillZeroItLosesTheTimedMissionAndRestarts) {
  Start(0.0f, 1, 5);
  for (int f = 0; f < 60 * 420 && !book->done(); ++f) app->Frame();
  ASSERT_TRUE(book->done()) << "phase " << AutoPlayer::PhaseName(bot->phase());
  EXPECT_EQ(book->records()[0].result, "failed") << "shots " << bot->shotsFired();
  for (int f = 0; f < 60 * 10 && bot->restarts() == 0; ++f) app->Frame();
  EXPECT_EQ(bot->restarts(), 1) << "it taps the restart button";
}

}  // namespace
}  // namespace sl::game::test

namespace sl::game::test {
namespace {

// The headless runner: each mission of the cycle gets a row; one that reaches the time limit is
// reported unfinished and the run moves on to the next, then stops after the last.
TEST(BotRunTest, MissionsPastTheTimeLimitAreUnfinishedAndTheCycleMovesOn) {
  auto dir = std::filesystem::temp_directory_path() / ("sl-botrun-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string out = (dir / "out.txt").string();
  std::filesystem::create_directories(dir);
  std::string cmd = std::string(SCOPELINE_EXE) + " --headless --bot --missions 2 --mission-cycle 5,2 --mission-timeout 4" +
                    " --max-seconds 120 --summary --data-dir " + dir.string() + " > " + out + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '{') last = line;
  auto j = nlohmann::json::parse(last);
  ASSERT_EQ(j["missions"].size(), 2u) << last;
  EXPECT_EQ(j["missions"][0]["mission"], 5);
  EXPECT_EQ(j["missions"][1]["mission"], 2);
  for (auto& row : j["missions"]) {
    EXPECT_EQ(row["result"], "unfinished");
    EXPECT_NEAR(row["seconds"].get<double>(), 4.0, 0.1);
  }
  EXPECT_EQ(j["missions_played"], 2);
  EXPECT_LT(j["frames"].get<long long>(), 60 * 60) << "it stops after the last mission";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sl::game::test
