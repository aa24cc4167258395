/*
 * Plays scripted mouse and touch input against the HUD demo and checks what its controller shows
 * and counts. The fixture builds the HUD once the content folder is set, and CentreOf() turns a
 * node's name into the screen point a script presses. A test plays its script and then runs the
 * app a fixed number of frames, so the frame counts must stay in step with the script's frame
 * numbers.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/HudDemo.h"
#include "game/scenes/HudDemoController.h"

using namespace sl;

namespace {

// Points the content folder at the repository's before anything is built.
struct UsesContent {
  UsesContent() { Paths::SetContentDir(SCOPELINE_CONTENT_DIR); }
};

// Bases are built before members, and members in the order they are declared: the content folder
// is set first, then come the app, the HUD and the lookup of its controller. Reordering them would
// build the HUD before something it follows.
struct HudDemoTest : ::testing::Test, UsesContent {
  Application app;
  GameObject* root = HudDemo::Build();
  HudDemoController* hud = root->GetComponent<HudDemoController>();
  Vector2 CentreOf(const char* name) {
    Transform* t = root->transform()->FindDeep(name);
    if (!t) {
      ADD_FAILURE() << "no " << name << " in the HUD";
      return {};
    }
    GameObject* go = t->gameObject();
    // A plain UI node gives its RectTransform's centre; a node without one must carry a
    // TouchControl.
    if (auto* rt = go->GetComponent<RectTransform>()) return rt->screenRect().center();
    return go->GetComponent<TouchControl>()->screenRect().center();
  }
};

TEST_F(HudDemoTest, ScopeShowsWhileTheRightButtonIsHeldAndTheShotSoundsOnRelease) {
  InputScript s;
  // The right button is down from frame 2 to 20 and the left from 10 to 12. The first three frames
  // run are 0 to 2, so the scope is checked on the frame of the press, and the last nine are 13 to
  // 21, just past the right button's release.
  s.AtFrame(2).Press(KeyCode::Mouse1).AtFrame(10).Press(KeyCode::Mouse0).AtFrame(12).Release(KeyCode::Mouse0)
      .AtFrame(20).Release(KeyCode::Mouse1);
  s.Play();
  app.RunFrames(3);
  EXPECT_TRUE(hud->scope->activeSelf());
  EXPECT_FALSE(hud->crosshair->activeSelf());
  app.RunFrames(9);  // frames 3..11: the left button held, not yet released
  EXPECT_EQ(hud->shotsFired, 0);
  app.Frame();  // frame 12: released
  EXPECT_EQ(hud->shotsFired, 1);
  EXPECT_EQ(hud->rounds, 4);
  EXPECT_EQ(AudioSystem::Get()->voiceCount(), 1);
  EXPECT_FLOAT_EQ(hud->readiness->fillAmount, 0.0f);
  app.RunFrames(9);
  EXPECT_FALSE(hud->scope->activeSelf());
  EXPECT_TRUE(hud->crosshair->activeSelf());
  EXPECT_GT(hud->readiness->fillAmount, 0.1f);
}

TEST_F(HudDemoTest, OnScreenButtonsAimAndFireLikeTheMouse) {
  InputScript s;
  s.AtFrame(1).TouchDown(0, CentreOf("Aim")).AtFrame(3).TapAt(1, CentreOf("Fire")).AtFrame(8).TouchUp(0, CentreOf("Aim"));
  s.Play();
  app.RunFrames(6);  // the fire tap goes up on frame 5
  EXPECT_TRUE(hud->aiming());
  EXPECT_EQ(hud->shotsFired, 1);
  app.RunFrames(4);
  EXPECT_FALSE(hud->aiming());
}

TEST_F(HudDemoTest, PauseAndResumeButtonsWorkThePanelWithoutFiring) {
  InputScript s;
  s.AtFrame(1).ClickAt(CentreOf("PauseButton"));
  s.Play();
  app.RunFrames(5);
  ASSERT_TRUE(hud->pausePanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 0.0f);
  InputScript r;
  // Game time is stopped by now, so this click has to be handled in frames that pass with
  // timeScale at 0.
  r.AtFrame(0).ClickAt(CentreOf("Resume"));
  r.Play();
  app.RunFrames(4);
  EXPECT_FALSE(hud->pausePanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(hud->shotsFired, 0);
}

TEST_F(HudDemoTest, SliderReadoutFollowsTheDrag) {
  Vector2 c = CentreOf("AimSpeed");
  InputScript s;
  s.AtFrame(1).Drag(0, c, c + Vector2{400, 0}, 2);
  s.Play();
  app.RunFrames(6);
  auto* text = root->transform()->FindDeep("AimSpeedText")->gameObject();
  EXPECT_EQ(hud->aimSpeedText.get()->gameObject(), text);
  EXPECT_EQ(hud->shotsFired, 0);
  EXPECT_NE(hud->aimSpeedText->text, "Aim speed 5");
}

}  // namespace
