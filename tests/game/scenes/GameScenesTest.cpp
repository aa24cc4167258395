// The shipped Startup, Menu and Game scenes, loaded from the content folder and played through.
#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsController.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/progress/GameManager.h"
#include "game/progress/Settings.h"
#include "game/progress/SoundManager.h"
#include "game/RegisterGameTypes.h"
#include "game/scenes/LoadingScreen.h"

namespace sl::game {
namespace {

// Plays the shipped scenes from the content folder instead of hand-built objects. The constructor
// registers the game's types before installing the content that uses them, and points the remote
// configuration at a file in that folder, so the fetch needs no network. The tests load a scene,
// let time run, then read the active scene's name and the static instances of the objects that
// outlive a scene change. Going through Startup a second time must not leave a second copy of
// those.
class GameScenes : public test::GameFixture {
 protected:
  GameScenes() {
    RegisterGameTypes();
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    app->GetOrCreateSubsystem<RemoteConfig>()->SetAddress(Paths::Content("remote_config.json"));
  }
  static std::string Active() { return SceneManager::GetActiveScene().name(); }
};

TEST_F(GameScenes, SceneListStartsWithStartupMenuGame) {
  // Asserted rather than expected, as the indices below need at least three entries.
  ASSERT_GE(SceneManager::sceneCountInBuildSettings(), 3);
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(0), "Startup");
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Menu");
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(2), "Game");
}

TEST_F(GameScenes, StartupLeadsToTheMenuAndPlayLoadsTheGameUnderTheScreen) {
  LogCapture log;
  SceneManager::LoadScene(0);
  // The splash first: the start-up scene's own picture and title, never a black screen.
  app->RunFor(0.3f);
  EXPECT_EQ(Active(), "Startup");
  GameObject* splash = GameObject::Find("Splash");
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->activeInHierarchy());
  app->RunFor(0.4f);
  // Startup still stood at 0.3 s and must have given way by 0.7 s, so a change to the splash time
  // has to stay between the two.
  EXPECT_EQ(Active(), "Menu");
  EXPECT_TRUE(log.Contains("First Time Opening"));
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  for (const auto& line : log.lines()) EXPECT_NE(line.type, LogType::Error) << line.text;
  // The first-run set-up alone would leave 16.0, so 16.1 shows that the remote configuration has
  // been applied.
  EXPECT_FLOAT_EQ(GameManager::AddTimeM3(), 16.1f);

  // Kept so that the second pass can check for the very same objects, not just for some instance.
  LoadingScreen* screen = LoadingScreen::Instance;
  GoogleAdMobController* ads = GoogleAdMobController::instance;
  SoundManager* sound = SoundManager::instance;
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(screen->gameObject()->activeSelf());

  GameObject* play = GameObject::Find("MenuCanvas/Play");
  ASSERT_NE(play, nullptr);
  play->GetComponent<Button>()->Press();
  app->RunFrames(1);
  // Press only begins the load: after one frame the screen is up, and the Game scene follows
  // within the next three seconds.
  EXPECT_TRUE(screen->isLoading);
  app->RunFor(3.0f);
  EXPECT_EQ(Active(), "Game");
  EXPECT_FALSE(screen->isLoading);
  EXPECT_EQ(AdsController::AdsPeriod(), 1);
  ASSERT_NE(Settings::instance, nullptr);
  // The saved count was empty, so one start of the Game scene makes it 1.
  EXPECT_EQ(Settings::RateCount(), 1);

  // The start-up scene again: its persistent objects remove themselves, the first ones stay.
  log.Clear();
  SceneManager::LoadScene(0);
  app->RunFor(0.7f);
  EXPECT_EQ(Active(), "Menu");
  EXPECT_TRUE(log.Contains("NOT First Time Opening"));
  EXPECT_EQ(LoadingScreen::Instance, screen);
  EXPECT_EQ(GoogleAdMobController::instance, ads);
  EXPECT_EQ(SoundManager::instance, sound);
  // The argument includes inactive objects; the loading screen is inactive between loads and would
  // otherwise be missed.
  EXPECT_EQ(FindObjectsOfType<LoadingScreen>(true).size(), 1u);
  EXPECT_EQ(FindObjectsOfType<GoogleAdMobController>(true).size(), 1u);
  EXPECT_EQ(FindObjectsOfType<SoundManager>(true).size(), 1u);
}

TEST_F(GameScenes, MenuOpenedWithoutTheStartupSceneGoesBackToIt) {
  SceneManager::LoadScene("Menu");
  app->RunFor(1.0f);
  EXPECT_EQ(Active(), "Menu");
  // The scene ends as Menu either way, so the name alone proves nothing. The loading screen exists
  // only if Startup was visited in between.
  EXPECT_NE(LoadingScreen::Instance, nullptr);
}

TEST_F(GameScenes, ContentCheckFindsNoErrors) {
  ContentReport report = Content::Check(SCOPELINE_CONTENT_DIR);
  for (const auto& e : report.errors) ADD_FAILURE() << e.ToString();
  // Without this, a check that found no scenes at all would pass for lack of errors.
  EXPECT_GE(report.scenes, 3);
}

}  // namespace
}  // namespace sl::game
