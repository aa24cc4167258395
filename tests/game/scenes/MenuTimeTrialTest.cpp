// The range's time trial from the menu: the menu's TIME TRIAL button loads the range under the
// loading screen, and the range's own TIME TRIAL button counts down and starts a run against
// its six practice targets.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/RegisterGameTypes.h"
#include "game/mission/StartCountdown.h"
#include "game/mission/TPSBundleTimeTrial.h"
#include "game/scenes/LoadingScreen.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

class MenuTimeTrial : public test::GameFixture {
 protected:
  MenuTimeTrial() {
    RegisterGameTypes();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    app->GetOrCreateSubsystem<RemoteConfig>()->SetAddress(Paths::Content("remote_config.json"));
  }
  // The button whose label reads text.
  static Button* Labelled(const std::string& text) {
    for (Button* b : FindObjectsOfType<Button>())
      for (Text* t : b->GetComponentsInChildren<Text>())
        if (t->text == text) return b;
    return nullptr;
  }
};

TEST_F(MenuTimeTrial, TheMenuLeadsToTheRangeWhereARunCountsDownAndStarts) {
  SceneManager::LoadScene(0);
  app->RunFor(1.0f);  // past the start-up splash
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  Button* menuButton = Labelled("TIME TRIAL");
  ASSERT_NE(menuButton, nullptr);
  menuButton->Press();
  app->RunFrames(1);
  ASSERT_NE(LoadingScreen::Instance, nullptr);
  EXPECT_TRUE(LoadingScreen::Instance->isLoading);
  app->RunFor(3.0f);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Range");

  auto* countdown = FindObjectOfType<StartCountdown>();
  ASSERT_NE(countdown, nullptr);
  auto* trial = countdown->GetComponent<TPSBundleTimeTrial>();
  ASSERT_NE(trial, nullptr);
  EXPECT_FALSE(countdown->enabled()) << "free practice until the run is asked for";
  Button* start = Labelled("TIME TRIAL");
  ASSERT_NE(start, nullptr);
  start->Press();
  app->RunFor(1.3f);
  EXPECT_TRUE(countdown->enabled());
  EXPECT_EQ(countdown->countdown->text, "2");
  app->RunFor(2.0f);
  EXPECT_FALSE(countdown->enabled());
  EXPECT_TRUE(trial->isTimerRunning);
  EXPECT_EQ(trial->enemiesInfo->text, "Enemies left: 6");
  EXPECT_EQ(trial->bestInfo->text, "-");
}

}  // namespace
}  // namespace sl::game
