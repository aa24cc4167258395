// The pop of a hit marker or a call-out, shapes turned with their element, and a toggle drawn
// as a switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFlash.h"
#include "engine/ui/UiPainter.h"

using namespace sl;

namespace {

// Follows one flash of 0.5 s through pop, rise and fade, then interrupts it. The frames count as
// 1/60 s each even though the game time stands still.
TEST(UiFlash, PopsFadesAndHidesOnUnscaledTimeAndStartsOverWhenPlayedAgain) {
  Application app;
  GameObject* go = GameObject::Create("Marker");
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchoredPosition = {10, 20};
  auto* flash = go->AddComponent<UiFlash>();
  flash->duration = 0.5f;
  flash->startScale = 2.0f;
  flash->endScale = 1.0f;
  flash->popIn = 0.2f;
  // A share of the duration, not seconds: the fade begins at 0.6 * 0.5 = 0.3 s. It is therefore
  // still opaque at 0.2 s and partly faded at 0.35 s.
  flash->fadeFrom = 0.6f;
  flash->rise = 50.0f;
  go->SetActive(false);

  // A slow-motion moment, even a frozen game, does not hold the marker on the screen.
  Time::timeScale = 0.0f;
  // Play wakes the hidden object and applies the start scale at once, before any frame has run.
  flash->Play();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
  // The test adds no CanvasGroup itself; the flash has to bring the one it fades.
  auto* group = go->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->blocksRaycasts) << "it never takes a touch";
  app.RunFrames(12);  // 0.2 s
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // After 0.2 of 0.5 s, 40 % of the rise is done: 20 + 50 * 0.4 = 40, give or take a unit.
  EXPECT_NEAR(rt->anchoredPosition.y, 20 + 50 * 0.4f, 1.0f);
  app.RunFrames(9);  // 0.35 s: fading
  EXPECT_LT(group->alpha, 1.0f);
  EXPECT_GT(group->alpha, 0.0f);
  // Played again mid-way: back to the start, at its first place.
  flash->Play();
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // The marker had already risen when it was played again. Starting from the risen place would
  // make it climb further with each replay.
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 20.0f);
  // 32 frames are 0.53 s, just past the full duration counted from the second Play.
  app.RunFrames(32);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(flash->playing());
  // The time scale is static, so a frozen clock would carry over into later tests.
  Time::timeScale = 1.0f;
}

// Records the lines drawn.
class LineLog : public UiPainter {
 public:
  std::vector<std::pair<Vector2, Vector2>> lines;
  std::vector<Vector2> circles;
  void FillRect(const Rect&, const Color&, float) override {}
  void StrokeRect(const Rect&, const Color&, float, float) override {}
  void FillFan(const std::vector<Vector2>&, const Color&) override {}
  void Line(const Vector2& a, const Vector2& b, const Color&, float) override { lines.emplace_back(a, b); }
  void FillCircle(const Vector2& c, float, const Color&) override { circles.push_back(c); }
  void Arc(const Vector2&, float, float, float, const Color&, float) override {}
  void FillSector(const Vector2&, float, float, float, const Color&) override {}
  void Vignette(const Rect&, const Color&, float) override {}
  bool Texture(const std::string&, const Rect&, const Vector2&, const Vector2&, const Color&) override { return true; }
  void Text(const std::string&, const Rect&, float, const Color&, TextAnchor, bool, bool, bool) override {}
  void PushClip(const Rect&) override {}
  void PopClip() override {}
};

TEST(UiToggle, AsASwitchItsKnobSitsRightWhenOnAndLeftWhenOff) {
  Application app;
  auto* toggle = GameObject::Create("Vibration")->AddComponent<Toggle>();
  toggle->style = ToggleStyle::Switch;
  for (bool on : {true, false}) {
    toggle->SetIsOnWithoutNotify(on);
    LineLog log;
    toggle->Paint(log, {0, 0, 200, 100}, 1.0f, 1.0f);
    ASSERT_EQ(log.circles.size(), 1u);
    // In a rectangle of 200 x 100 the knob's centre keeps half the height, 50, from either end: 50
    // when off and 200 - 50 = 150 when on.
    EXPECT_NEAR(log.circles[0].x, on ? 150.0f : 50.0f, 1e-3f);
    EXPECT_TRUE(log.lines.empty()) << "no check mark";
  }
}

TEST(UiImage, AChevronTurnsWithItsElementToPointWhereItIsTurned) {
  struct Case {
    float zDegrees;
    Vector2 tip;  // from the centre, the chevron being 100 x 100
  };
  // Positive angles turn anticlockwise with y pointing up, so 90 degrees carry the tip from the
  // top (0, 50) to the left (-50, 0).
  for (const Case& c : {Case{0, {0, 50}}, Case{-90, {50, 0}}, Case{90, {-50, 0}}, Case{180, {0, -50}}}) {
    SCOPED_TRACE(c.zDegrees);
    Application app;
    GameObject* go = GameObject::Create("Chevron");
    go->transform()->SetLocalRotation(Quaternion::Euler(0, 0, c.zDegrees));
    auto* img = go->AddComponent<Image>();
    img->sprite = "shape:chevron";
    img->thickness = 0.0f;
    LineLog log;
    img->Paint(log, {0, 0, 100, 100}, Color::white, 1.0f, 1.0f);
    // Also guards the reads below, which index both strokes.
    ASSERT_EQ(log.lines.size(), 2u);
    // The two strokes meet at the tip.
    Vector2 tip = log.lines[0].second;
    EXPECT_NEAR(tip.x, 50 + c.tip.x, 0.6f);
    EXPECT_NEAR(tip.y, 50 + c.tip.y, 0.6f);
    // The first stroke ends where the second begins; a gap here would show as a broken tip.
    EXPECT_NEAR(log.lines[1].first.x, tip.x, 1e-3f);
  }
}

}  // namespace
