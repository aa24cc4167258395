/*
 * Lays out small canvases and compares the resulting pixel rectangles with sums worked out by
 * hand. The screen-space tests set the screen size first, build elements through MakeElement
 * (anchor minimum, anchor maximum, pivot, offset, size after the parent) and then read screenRect,
 * whose origin is the bottom left. No frame is run between a change and the next read, so the
 * layout has to follow the current values at once. The world projection and the touch layout are
 * shared static state, so the tests that set them put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sl;
using test::MakeCanvas;
using test::MakeElement;

namespace {

struct Screen {
  int w, h;
};

// Screens of phones (16:9, 20:9), tablets (4:3) and the headless default.
const std::vector<Screen> kScreens = {{1920, 1080}, {1280, 720}, {2400, 1080}, {1440, 1080}, {1024, 768}};

TEST(CanvasLayout, AnchorsHoldElementsToTheirEdgesAtEveryAspect) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Application app;
    Input::SetScreenSize(s.w, s.h);
    // The scale follows the height: 1024 x 768 gives k = 768 / 1080 = 0.711, so a margin of 20
    // units is 14.2 pixels there.
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h), k = H / 1080.0f;
    Canvas* c = MakeCanvas();
    // Balances at the top right, 20 units in from both edges.
    RectTransform* topRight = MakeElement("Balances", c, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 80});
    // Objectives at the top left.
    RectTransform* topLeft = MakeElement("Objectives", c, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {400, 120});
    // The look area over the left two thirds.
    RectTransform* look = MakeElement("Look", c, {0, 0}, {0.667f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // A centred panel and a button at its bottom centre.
    RectTransform* panel = MakeElement("Panel", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 600});
    // A child of the panel, so its anchor and its 40 units count from the panel's bottom edge and
    // not from the screen's.
    RectTransform* ok = MakeElement("Ok", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 100});

    EXPECT_EQ(c->scaleFactor(), k);
    Rect tr = topRight->screenRect();
    EXPECT_NEAR(tr.xMax(), W - 20 * k, 1e-2f);
    EXPECT_NEAR(tr.yMax(), H - 20 * k, 1e-2f);
    EXPECT_NEAR(tr.height, 80 * k, 1e-2f);
    Rect tl = topLeft->screenRect();
    EXPECT_NEAR(tl.x, 20 * k, 1e-2f);
    EXPECT_NEAR(tl.yMax(), H - 20 * k, 1e-2f);
    Rect lk = look->screenRect();
    EXPECT_NEAR(lk.x, 0.0f, 1e-2f);
    // With a size of zero, the width comes from the anchors alone: 0.667 of the canvas, whatever
    // the scale.
    EXPECT_NEAR(lk.width, 0.667f * W, 1e-1f);
    EXPECT_NEAR(lk.height, H, 1e-2f);
    Rect pn = panel->screenRect();
    EXPECT_NEAR(pn.center().x, W / 2, 1e-2f);
    EXPECT_NEAR(pn.center().y, H / 2, 1e-2f);
    // The scale cancels out: 600 * k / H is 600 / 1080 on every screen.
    EXPECT_NEAR(pn.height / H, 600.0f / 1080.0f, 1e-5f);
    Rect b = ok->screenRect();
    EXPECT_NEAR(b.center().x, W / 2, 1e-2f);
    EXPECT_NEAR(b.y, pn.y + 40 * k, 1e-2f);
    // Large buttons stay at least 9 % of the screen height.
    EXPECT_GE(b.height / H, 0.09f);
    // Nothing anchored to an edge leaves the screen, even on the narrowest tablet.
    EXPECT_GE(tl.x, 0.0f);
    // The panel is the widest element of fixed size. On a 4:3 screen the canvas is 1440 units
    // wide, which leaves (1440 - 900) / 2 = 270 units on each side.
    EXPECT_GE(pn.x, 0.0f);
    EXPECT_LE(pn.xMax(), W);
  }
}

// At 0 the scale is the width ratio, 1440 / 1920 = 0.75, so 960 units become 720 pixels. Matching
// the height would give a scale of 1 and leave 960.
TEST(CanvasLayout, MatchingWidthKeepsWidthsInsteadOfHeights) {
  Application app;
  Input::SetScreenSize(1440, 1080);
  Canvas* c = MakeCanvas();
  c->matchWidthOrHeight = 0.0f;
  RectTransform* bar = MakeElement("Bar", c, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {960, 100});
  EXPECT_NEAR(bar->screenRect().width, 720.0f, 1e-2f);  // half the width
  c->matchWidthOrHeight = 0.5f;
  // Halfway, the two ratios are blended as a geometric mean: sqrt(0.75 * 1) = 0.866. A plain
  // average would give 0.875 and fail.
  EXPECT_NEAR(c->scaleFactor(), std::sqrt(0.75f), 1e-5f);
}

TEST(CanvasLayout, ScaleShrinksAnElementAndItsChildrenAroundItsPivot) {
  Application app;
  Input::SetScreenSize(1920, 1080);
  Canvas* c = MakeCanvas();
  RectTransform* panel = MakeElement("Panel", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
  RectTransform* child = MakeElement("Corner", panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  panel->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
  // Half of 800 x 400 around the centre (960, 540) starts at (960 - 200, 540 - 100).
  EXPECT_EQ(panel->screenRect(), (Rect{760, 440, 400, 200}));
  // The child hangs by its top right corner on the panel's scaled corner (1160, 640), and its own
  // 100 units shrink to 50 pixels.
  EXPECT_EQ(child->screenRect(), (Rect{1110, 590, 50, 50}));
  // The local rectangle is measured from the pivot and ignores the scale.
  EXPECT_EQ(panel->rect(), (Rect{-400, -200, 800, 400}));
}

TEST(CanvasLayout, WorldCanvasIsDrawnWhereTheProjectionPutsItsPivot) {
  Application app;
  // A stand-in camera: 100 pixels per world unit around the screen centre, nothing behind z = 0.
  Canvas::SetWorldToScreen([](const Vector3& w, Vector3& s) {
    s = {640.0f + w.x * 100.0f, 360.0f + w.y * 100.0f, w.z};
    return w.z > 0.0f;
  });
  GameObject* bar = GameObject::Create("HealthBar");
  auto* rt = bar->AddComponent<RectTransform>();
  rt->sizeDelta = {100, 20};
  auto* canvas = bar->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  bar->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // a metre wide
  // Stretched over the height of the bar and 60 units wide from its left edge, like a bar filled
  // to 60 %.
  RectTransform* fill = MakeElement("Bar", canvas, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {60, 0});
  bar->transform()->SetPosition({1.0f, 2.0f, 5.0f});
  // The pivot lands at (640 + 100, 360 + 200) = (740, 560). 100 units at 0.01 are one world unit,
  // so 100 pixels, centred there.
  EXPECT_EQ(rt->screenRect(), (Rect{690, 550, 100, 20}));
  EXPECT_EQ(fill->screenRect(), (Rect{690, 550, 60, 20}));
  bar->transform()->SetPosition({1.0f, 2.0f, -5.0f});
  Rect r;
  // The projection refuses a point behind the camera, and the child of the canvas has to report
  // that it has no rectangle.
  EXPECT_FALSE(fill->GetScreenRect(r));
  Canvas::SetWorldToScreen(nullptr);
}

}  // namespace

TEST(CanvasLayout, ElementsThatFollowTheHandTakeThePlayersLayout) {
  Application app;
  Input::SetScreenSize(1920, 1080);
  Canvas* c = MakeCanvas();
  // The ammunition beside the fire button, the fire button itself, and the balances.
  RectTransform* ammo = MakeElement("Ammo", c, {1, 0}, {1, 0}, {1, 0}, {-560, 40}, {360, 70});
  // Opts the label in to mirroring. The fire button needs no such flag because its TouchButton
  // makes it a control.
  ammo->handed = true;
  RectTransform* fire = MakeElement("Fire", c, {1, 0}, {1, 0}, {1, 0}, {-90, 90}, {240, 240});
  fire->gameObject()->AddComponent<TouchButton>()->sizeDelta = {240, 240};
  RectTransform* balances = MakeElement("Balances", c, {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {600, 70});
  Text* ammoText = ammo->gameObject()->AddComponent<Text>();
  ammoText->alignment = TextAnchor::LowerRight;
  Text* balanceText = balances->gameObject()->AddComponent<Text>();
  balanceText->alignment = TextAnchor::MiddleRight;
  // Taken before the layout changes, to prove later that going back restores the exact rectangles.
  const Rect ammoRight = ammo->screenRect(), fireRight = fire->screenRect(), balancesRight = balances->screenRect();

  TouchControls::SetLayout({true, 1.25f, 1.0f});
  Rect a = ammo->screenRect();
  EXPECT_NEAR(a.x, 700.0f, 1e-2f) << "its offset grows with the buttons and turns to the left edge";
  EXPECT_NEAR(a.y, 50.0f, 1e-2f);
  EXPECT_NEAR(a.width, 360.0f, 1e-2f) << "a label keeps its size";
  Rect f = fire->screenRect();
  // The margin grows too: 90 * 1.25 = 112.5, now counted from the left edge.
  EXPECT_NEAR(f.x, 112.5f, 1e-2f);
  EXPECT_NEAR(f.width, 300.0f, 1e-2f) << "a control's element grows with it";
  EXPECT_EQ(balances->screenRect(), balancesRight) << "what does not follow the hand stays";
  EXPECT_EQ(ammoText->drawAlignment(), TextAnchor::LowerLeft) << "a label beside the buttons reads from their side";
  EXPECT_EQ(balanceText->drawAlignment(), TextAnchor::MiddleRight);

  // The default layout undoes the mirroring and the size, and keeps this layout from reaching
  // later tests.
  TouchControls::SetLayout({});
  EXPECT_EQ(ammoText->drawAlignment(), TextAnchor::LowerRight);
  EXPECT_EQ(ammo->screenRect(), ammoRight);
  EXPECT_EQ(fire->screenRect(), fireRight);
}
