// The bot plays the game from a fresh data folder, headless, as a person would: the menu, the
// game scene's start panel (opened 1.5 s after the load), the opening view, play with kills,
// the mission-complete panel with its reward saved, the claim, and the next mission loaded
// under the loading screen; the analytics file tells the story in order. At skill 0 it runs out
// of time in the timed mission 5 and restarts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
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
#include "game/progress/GameManager.h"
#include "game/progress/PlayerData.h"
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

// Mission 8 comes only after a claim in mission 7 before its level bar moves: the bot claims
// there as soon as the panel pops in (the reward is still paid), so a round plays all eight and
// the claim after mission 8 raises the level. Each mission is ended by the director's last count.
TEST_F(BotMissionTest, ItClaimsMissionSevenAtOnceSoMissionEightFollowsAndItsClaimRaisesTheLevel) {
  std::vector<int> played;  // the saved mission at each load of the game scene
  int goldAfterSeven = -1;
  int hook = SceneManager::AddSceneLoaded([&](Scene& s) {
    if (s.name() != "Game") return;
    played.push_back(GameManager::MissionCount());
    if (played.size() == 2) goldAfterSeven = PlayerPrefs::GetInt("Gold", 0);
  });
  Start(0.8f, 0);
  for (int f = 0; f < 60 * 200 && played.size() < 3; ++f) {
    app->Frame();
    if (SceneManager::GetActiveScene().name() == "Menu" && played.empty()) {
      PlayerPrefs::SetInt("FirstLogin", 1);  // past the first game scene, which counts the mission on
      GameManager::SetMissionCount(7);
    }
    // The mission ends once the bot has the rifle in its hands.
    const MissionState state = MissionState::Read();
    if (state.level && bot->phase() == BotPhase::Play && !state.level->MissionComplete_bool)
      state.level->MissionComplete();
  }
  SceneManager::RemoveSceneLoaded(hook);
  ASSERT_GE(played.size(), 3u);
  EXPECT_EQ(played[0], 7);
  EXPECT_EQ(played[1], 8) << "the early claim in mission 7 leads to mission 8";
  EXPECT_EQ(played[2], 1) << "the claim after mission 8 starts the next round";
  EXPECT_EQ(PlayerData::Level(), 2);
  EXPECT_GE(goldAfterSeven, 2) << "the early claim still pays mission 7's reward";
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

// What the Game scene's shops charge for what the summary says was bought, by its name there:
// rifles and badges from the armoury's tables, the supplies from the level controller.
struct Price {
  int cash = 0, gold = 0;
};
std::map<std::string, Price> ScenePrices(std::vector<std::string>& rifleNames) {
  std::ifstream in(std::string(SCOPELINE_CONTENT_DIR) + "/scenes/Game.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::map<std::string, Price> prices;
  for (const auto& object : scene["objects"])
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      const nlohmann::json fields = component.value("fields", nlohmann::json::object());
      for (const auto& rifle : fields.value("_GunList", nlohmann::json::array())) {
        prices[rifle["Name"]].cash = rifle["Price"];
        rifleNames.push_back(rifle["Name"]);
      }
      for (const auto& badge : fields.value("_BadgeList", nlohmann::json::array()))
        prices["badge " + badge["Name"].get<std::string>()].gold = badge["Price"];
      if (fields.contains("HealthPrice")) prices["health kit"].cash = static_cast<int>(fields["HealthPrice"].get<double>());
      if (fields.contains("GrenadePrice")) prices["grenade"].cash = static_cast<int>(fields["GrenadePrice"].get<double>());
    }
  return prices;
}

// From a fresh install the summary's rows follow the balances: each mission starts with what the
// last one left, and what it leaves is what it started with, plus its reward and gifts, less what
// was bought while it was on. The end tells what the player owns: the first rifle and what was
// bought.
TEST(BotRunTest, TheRowsCarryTheBalancesFromMissionToMissionAndTheEndTellsWhatIsOwned) {
  auto dir = std::filesystem::temp_directory_path() / ("sl-botbook-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string out = (dir / "out.txt").string();
  std::filesystem::create_directories(dir);
  std::string cmd = std::string(SCOPELINE_EXE) + " --headless --bot --missions 2 --seed 1 --max-seconds 400 --summary" +
                    " --data-dir " + dir.string() + " > " + out + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '{') last = line;
  auto j = nlohmann::json::parse(last);
  ASSERT_EQ(j["missions"].size(), 2u) << last;
  std::vector<std::string> rifleNames;
  const std::map<std::string, Price> prices = ScenePrices(rifleNames);
  ASSERT_FALSE(rifleNames.empty());
  int cash = 0, gold = 0;  // a fresh install's balances
  nlohmann::json rifles = nlohmann::json::array({rifleNames[0]}), badges = nlohmann::json::array();
  for (size_t k = 0; k < 2; ++k) {
    const auto& row = j["missions"][k];
    SCOPED_TRACE("mission row " + std::to_string(k) + ": " + row.dump());
    EXPECT_NE(row["result"], "unfinished");
    EXPECT_EQ(row["cash_before"], cash);
    EXPECT_EQ(row["gold_before"], gold);
    Price spent;
    for (const auto& item : row["purchases"]) {
      const std::string name = item;
      ASSERT_EQ(prices.count(name), 1u) << "an item the shops sell: " << name;
      spent.cash += prices.at(name).cash;
      spent.gold += prices.at(name).gold;
      if (name.rfind("badge ", 0) == 0) badges.push_back(name.substr(6));
      else if (name != "health kit" && name != "grenade") rifles.push_back(name);
    }
    EXPECT_EQ(row["cash_after"].get<int>(), cash + row["cash"].get<int>() + row["gift_cash"].get<int>() - spent.cash);
    EXPECT_EQ(row["gold_after"].get<int>(), gold + row["gold"].get<int>() + row["gift_gold"].get<int>() - spent.gold);
    const int rifle = row["rifle"];
    ASSERT_TRUE(rifle >= 0 && rifle < static_cast<int>(rifleNames.size()));
    EXPECT_EQ(row["rifle_name"], rifleNames[static_cast<size_t>(rifle)]) << "the equipped rifle in the hands";
    EXPECT_GT(row["memory_mb"].get<double>(), 0.0);
    cash = row["cash_after"];
    gold = row["gold_after"];
  }
  EXPECT_EQ(j["missions"][0]["mission"], 1) << "a fresh install starts the campaign";
  EXPECT_EQ(j["missions"][0]["gifts"][0], "first-start reward") << "a fresh install's reward, claimed at once";
  EXPECT_EQ(j["level"], 1);
  auto sorted = [](nlohmann::json a) {
    std::sort(a.begin(), a.end());
    return a;
  };
  EXPECT_EQ(sorted(j["rifles_owned"]), sorted(rifles));
  EXPECT_EQ(sorted(j["badges_owned"]), sorted(badges));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sl::game::test
