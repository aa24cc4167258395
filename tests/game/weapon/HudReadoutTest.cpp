// The rifle's HUD readouts: the time scale, shown only when time runs at another speed, and
// the scope's magnification and rangefinder, shown while aiming.
#include "WeaponFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/weapon/ScopeReadout.h"
#include "game/weapon/TimeScaleReadout.h"

namespace sl::game::test {
namespace {

// Drives two readout components through real frames and compares the text and the canvas group's
// alpha they leave behind. The time scale is fed straight into the global clock, one value per
// frame, while the scope readout is wired to a rifle that casts at a wall as the aim button is
// held. Hiding means an alpha of 0, so a hidden readout still has text that can be checked.
class HudReadoutTest : public WeaponTest {};

TEST_F(HudReadoutTest, TheTimeScaleShowsOnlyAwayFromNormalSpeedAsTheTimeKeysWriteIt) {
  GameObject* pill = GameObject::Create("Time Scale");
  auto* readout = pill->AddComponent<TimeScaleReadout>();
  readout->group = pill->AddComponent<CanvasGroup>();
  readout->text = GameObject::Create("Value", pill->transform())->AddComponent<Text>();
  readout->text->text = "1.0";
  struct Case {
    float scale;
    bool shows;
    const char* text;  // written while it shows
  };
  // The order of the cases matters: at 1.0 the readout hides without rewriting its text, so the
  // expected "0.6" is what the case before it left.
  for (const Case& c : {Case{0.5f, true, "0.5"}, Case{0.25f, true, "0.25"}, Case{0.1f, true, "0.1"},
                        Case{0.0f, true, "0.0"}, Case{0.6f, true, "0.6"}, Case{1.0f, false, "0.6"},
                        Case{2.0f, true, "2.0"}}) {
    SCOPED_TRACE(c.scale);
    Time::timeScale = c.scale;
    app->Frame();
    EXPECT_FLOAT_EQ(readout->group->alpha, c.shows ? 1.0f : 0.0f);
    EXPECT_EQ(readout->text->text, c.text);
  }
  // The time scale is static and outlives this test's objects, so it goes back to normal speed
  // here.
  Time::timeScale = 1.0f;
}

TEST_F(HudReadoutTest, TheScopeShowsItsMagnificationAndTheRangeToWhatTheReticleIsOn) {
  struct Zoom {
    float hip, fov, magnification;
    const char* text;
  };
  // Magnification is the ratio of the half-angle tangents, not of the angles: tan 20 / tan 10 =
  // 2.06 for 40 against 20 degrees. A field of view of 0 would divide by zero and must give 1.0
  // instead.
  for (const Zoom& z : {Zoom{40, 40, 1.0f, "1.0\u00d7"}, Zoom{40, 20, 2.06f, "2.1\u00d7"}, Zoom{40, 10, 4.16f, "4.2\u00d7"},
                        Zoom{40, 0, 1.0f, "1.0\u00d7"}}) {
    EXPECT_NEAR(ScopeReadout::Magnification(z.hip, z.fov), z.magnification, 0.01f);
    EXPECT_EQ(ScopeReadout::ZoomText(ScopeReadout::Magnification(z.hip, z.fov)), z.text);
  }

  Rig r = MakeRig();
  // The wall is 0.5 m thick around z = 123.6, so its near face lies at 123.35 and reads as 123 m.
  GameObject* wall = Wall("Target", Vector3(0, 1.6f, 123.6f), "Concrete", Vector3(10, 10, 0.5f));
  GameObject* hud = GameObject::Create("Scope Readout");
  auto* readout = hud->AddComponent<ScopeReadout>();
  readout->rifle = r.rifle;
  readout->group = hud->AddComponent<CanvasGroup>();
  readout->zoomText = GameObject::Create("Zoom")->AddComponent<Text>();
  readout->rangeText = GameObject::Create("Range")->AddComponent<Text>();
  app->RunFor(0.2f);
  EXPECT_FLOAT_EQ(readout->group->alpha, 0.0f) << "hidden at the hip";

  PressButton("Fire2");
  app->RunFor(1.5f);
  ASSERT_TRUE(r.rifle->isAiming);
  EXPECT_FLOAT_EQ(readout->group->alpha, 1.0f);
  EXPECT_EQ(readout->zoomText->text, "2.1\u00d7") << "the scope's 20 degrees against the hip's 40";
  EXPECT_EQ(readout->rangeText->text, "123 m") << "to the wall's near face";
  // Nothing in reach any more.
  Object::Destroy(wall);
  app->RunFrames(2);
  EXPECT_EQ(readout->rangeText->text, "--- m");
  ReleaseButton("Fire2");
}

}  // namespace
}  // namespace sl::game::test
