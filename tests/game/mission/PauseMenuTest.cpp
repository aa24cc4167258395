// The pause: the button and resume, and the pause the game takes by itself when the application
// goes to the background during play.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/mission/PauseMenu.h"

namespace sl::game {
namespace {

// Builds a pause menu with a play HUD and one other panel, then drives it by direct calls and by
// the application's own pause. The tests read the outcome from the panel's active state and from
// the global time scale.
struct PauseMenuTest : ::testing::Test {
  Application app;
  GameObject* hud = GameObject::Create("HUD");
  GameObject* panel = GameObject::Create("Pause Panel");
  GameObject* briefing = GameObject::Create("Start Panel");
  PauseMenu* menu = GameObject::Create("Pause Menu")->AddComponent<PauseMenu>();

  PauseMenuTest() {
    panel->SetActive(false);
    briefing->SetActive(false);
    menu->panel = panel;
    menu->playHud = hud;
    menu->otherPanels = {briefing};
    Time::timeScale = 1.0f;
  }
  // The time scale is static and outlives the fixture, so a test that ends while paused would
  // freeze the next one.
  ~PauseMenuTest() override { Time::timeScale = 1.0f; }
};

TEST_F(PauseMenuTest, PausingFreezesTheGameAndResumingGivesBackItsTimeScale) {
  // With 0.25, a resume that simply set 1 would fail.
  for (float before : {1.0f, 0.25f}) {
    SCOPED_TRACE(before);
    Time::timeScale = before;
    menu->Pause();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // If the second call stored the current scale it would store 0, and Resume would leave the
    // game frozen.
    menu->Pause();  // a second press changes nothing
    menu->Resume();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale, before);
    menu->Resume();  // nor does a second resume
    EXPECT_EQ(Time::timeScale, before);
  }
}

TEST_F(PauseMenuTest, GoingToTheBackgroundPausesOnlyDuringPlay) {
  struct Case {
    const char* name;
    bool hudUp, briefingUp, pauses;
  };
  for (const Case& c : {Case{"play", true, false, true}, Case{"briefing", true, true, false},
                        Case{"opening view", false, false, false}}) {
    SCOPED_TRACE(c.name);
    hud->SetActive(c.hudUp);
    briefing->SetActive(c.briefingUp);
    app.SetPaused(true);
    app.SetPaused(false);
    EXPECT_EQ(panel->activeSelf(), c.pauses);
    EXPECT_EQ(Time::timeScale, c.pauses ? 0.0f : 1.0f) << "back in the foreground, the game stays paused";
    // This clears the pause before the next case; where nothing was paused it has no effect.
    menu->Resume();
  }
}

}  // namespace
}  // namespace sl::game
