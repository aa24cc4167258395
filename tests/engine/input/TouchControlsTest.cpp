/*
 * Drives on-screen buttons, sticks and drag areas with scripted fingers and a scripted mouse, then
 * checks what Input reports and where the controls lie. Controls are built in code or from a JSON
 * layout; a script aims at their screenRect, and a probe samples Input once per frame. Positions
 * and sizes are given in canvas units, which turn into pixels by screen height / 1080, with y
 * growing upwards from the bottom. A test that needs another screen size sets it before it reads a
 * rectangle, since the same control covers other pixels on another screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControls.h"
#include "engine/input/TouchDragArea.h"
#include "engine/input/TouchStick.h"
#include "tests/engine/input/Probe.h"

using namespace sl;

namespace {

// Samples a function of the input in every Update.
template <class T>
std::vector<T> Sample(Application& app, int frames, std::function<T()> f) {
  // Callers write T out, because a lambda cannot be matched against std::function<T()> to deduce
  // it.
  std::vector<T> out;
  auto* probe = GameObject::Create("probe")->AddComponent<test::Probe>();
  probe->onUpdate = [&] { out.push_back(f()); };
  app.RunFrames(frames);
  // The probe outlives this call but its function refers to out and f, so it must not run again.
  probe->onUpdate = nullptr;
  return out;
}

// Anchor and pivot are both the bottom-right corner, so the offset is the gap to the screen edges
// and the size grows up and to the left. At 1280 x 720 a unit is 2/3 pixel: the button spans x
// 1080 to 1213.3 and y 66.7 to 200. The object's name is also the button name that Input is asked
// for.
TouchButton* MakeButton(const char* name, KeyCode key, bool toggle) {
  auto* b = GameObject::Create(name)->AddComponent<TouchButton>();
  b->anchorMin = b->anchorMax = {1.0f, 0.0f};
  b->pivot = {1.0f, 0.0f};
  b->anchoredPosition = {-100.0f, 100.0f};
  b->sizeDelta = {200.0f, 200.0f};
  b->buttonName = name;
  b->keyCode = key;
  b->toggleMode = toggle;
  return b;
}

// The anchors stretch the area over the left 66.7 % of the screen at full height, and a zero
// sizeDelta adds nothing to that. At 1280 pixels its right edge is at 853.8.
TouchDragArea* MakeLookArea() {
  auto* d = GameObject::Create("Look")->AddComponent<TouchDragArea>();
  d->anchorMin = {0.0f, 0.0f};
  d->anchorMax = {0.667f, 1.0f};
  d->sizeDelta = {0.0f, 0.0f};
  return d;
}

struct Held {
  std::vector<int> frames;
};

// Frame numbers must be below n, as they index the vector unchecked.
std::vector<bool> Frames(const std::vector<int>& on, int n) {
  std::vector<bool> v(static_cast<size_t>(n), false);
  for (int f : on) v[static_cast<size_t>(f)] = true;
  return v;
}

struct TapCase {
  const char* name;
  bool toggle;
  std::vector<int> held;  // frames the button reads held
  std::vector<int> up;    // frames it reads up (released)
};

TEST(TouchControls, ToggleButtonLatchesOnATapAndReleasesOnTheNext) {
  // Taps at frames 1 (up at 3) and 6 (up at 8), on the button in the bottom-right corner.
  const std::vector<TapCase> cases = {
      {"toggle mode", true, {1, 2, 3, 4, 5}, {6}},
      {"hold mode", false, {1, 2, 6, 7}, {3, 8}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    TouchButton* b = MakeButton("Fire2", KeyCode::Mouse0, c.toggle);
    Vector2 at = b->screenRect().center();
    InputScript s;
    // In toggle mode lifting the finger at 3 changes nothing, and the second tap lets go as it
    // lands, so the button reads up at 6 and not at 8. In hold mode each tap is held for two
    // frames and reads up when the finger lifts.
    s.AtFrame(1).TapAt(0, at).AtFrame(6).TapAt(0, at);
    s.Play();
    std::vector<std::pair<bool, bool>> seen = Sample<std::pair<bool, bool>>(
        app, 11, [] { return std::make_pair(Input::GetButton("Fire2"), Input::GetButtonUp("Fire2")); });
    std::vector<bool> held, up;
    for (auto& [h, u] : seen) {
      held.push_back(h);
      up.push_back(u);
    }
    EXPECT_EQ(held, Frames(c.held, 11));
    EXPECT_EQ(up, Frames(c.up, 11));
  }
}

TEST(TouchControls, SwitchingToggleModeOffLetsGoOfALatchedButton) {
  Application app;
  TouchButton* b = MakeButton("Fire2", KeyCode::None, true);
  InputScript s;
  s.AtFrame(0).TapAt(0, b->screenRect().center());
  s.Play();
  // The tap has ended by now, so the latch alone keeps the button held.
  app.RunFrames(4);
  EXPECT_TRUE(b->latched());
  b->SetToggleMode(false);
  // The release is looked for after one more frame, in which the button's new state reaches Input.
  app.Frame();
  EXPECT_FALSE(Input::GetButton("Fire2"));
  EXPECT_TRUE(Input::GetButtonUp("Fire2"));
}

TEST(TouchControls, FireButtonReportsMouseButtonZeroAndReleasesFire) {
  Application app;
  TouchButton* fire = MakeButton("Fire1", KeyCode::Mouse0, false);
  InputScript s;
  // Finger 3 is used to show that a button answers to a touch whose id is not 0.
  s.AtFrame(1).TouchDown(3, fire->screenRect().center()).AtFrame(4).TouchUp(3, fire->screenRect().center());
  s.Play();
  std::vector<bool> up = Sample<bool>(app, 6, [] { return Input::GetMouseButtonUp(0); });
  EXPECT_EQ(up, Frames({4}, 6));
}

struct DragCase {
  const char* name;
  bool touch;       // a finger on the look area, else the desktop mouse
  Vector2 from, to;  // pixels, 1280 x 720 screen
  std::vector<float> x, y;  // "Mouse X" and "Mouse Y" per frame
};

TEST(TouchControls, PointerAxesFollowAScriptedDrag) {
  // 1280 x 720: 0.6667 pixels per canvas unit, so a 100 pixel step is 150 units, 15 axis units.
  const std::vector<DragCase> cases = {
      {"finger on the look area", true, {100, 300}, {400, 200},
       {0, 15, 15, 15, 0, 0}, {0, -5, -5, -5, 0, 0}},
      {"finger starting outside the look area", true, {1000, 300}, {1200, 300},
       {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {"desktop mouse", false, {100, 300}, {400, 200},
       {0, 10, 10, 10, 0, 0}, {0, -10.0f / 3, -10.0f / 3, -10.0f / 3, 0, 0}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    MakeLookArea();
    InputScript s;
    if (c.touch) {
      // The finger lands in frame 0 without moving, moves in frames 1 to 3 and gives 0 again from
      // frame 4. Each move is -33.3 pixels in y, which is -50 units or -5 on the axis. The second
      // case starts at x = 1000, right of the area's edge at 853.8, so it reads 0 throughout.
      s.AtFrame(0).Drag(0, c.from, c.to, 3);
    } else {
      s.AtFrame(0).MoveMouse(c.from);
      // These are the same three equal moves that Drag makes for the finger. The mouse counts
      // pixels and not canvas units, at 0.1 per pixel, so 100 pixels read as 10 where the finger
      // reads 15.
      for (int i = 1; i <= 3; ++i) s.AtFrame(i).MoveMouse(Vector2::Lerp(c.from, c.to, i / 3.0f));
    }
    s.Play();
    auto seen = Sample<Vector2>(app, 6, [] { return Vector2{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")}; });
    ASSERT_EQ(seen.size(), c.x.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      if (i == 0 && !c.touch) continue;  // the first move comes from wherever the mouse was
      EXPECT_NEAR(seen[i].x, c.x[i], 1e-3f) << "frame " << i;
      EXPECT_NEAR(seen[i].y, c.y[i], 1e-3f) << "frame " << i;
    }
  }
}

struct MouseCase {
  const char* name;
  Vector2 at;       // where the left button goes down and up
  bool fires;       // the game sees mouse button 0 go up
  bool grenade;     // the on-screen grenade button was worked
};

TEST(TouchControls, TheDesktopMouseFiresOverTheLookAreaAndWorksButtons) {
  const std::vector<MouseCase> cases = {
      {"over the look area", {300, 300}, true, false},
      {"over nothing", {1200, 700}, true, false},
      {"on the grenade button", {0, 0}, false, true},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    MakeLookArea();
    TouchButton* g = MakeButton("Grenade", KeyCode::None, false);
    // The table's {0, 0} for the grenade case is not used: the button's centre is known only once
    // the button exists.
    Vector2 at = c.grenade ? g->screenRect().center() : c.at;
    InputScript s;
    s.AtFrame(1).ClickAt(at);
    s.Play();
    auto seen = Sample<std::pair<bool, bool>>(app, 5, [] {
      return std::make_pair(Input::GetMouseButtonUp(0), Input::GetButtonUp("Grenade"));
    });
    // The cases ask whether a release was seen, not when, so the frames are joined with or.
    bool fired = false, grenade = false;
    for (auto& [f, gr] : seen) {
      fired |= f;
      grenade |= gr;
    }
    EXPECT_EQ(fired, c.fires);
    EXPECT_EQ(grenade, c.grenade);
  }
}

TEST(TouchControls, ButtonOnTopOfTheLookAreaTakesTheFinger) {
  Application app;
  MakeLookArea();
  TouchButton* b = MakeButton("Grenade", KeyCode::None, false);
  // Moves the button into the bottom-left corner, over the look area. At 1280 x 720 it spans x
  // 66.7 to 200.
  b->anchorMin = b->anchorMax = b->pivot = {0.0f, 0.0f};
  b->anchoredPosition = {100.0f, 100.0f};
  Vector2 at = b->screenRect().center();
  InputScript s;
  // The drag goes from x = 133.3 to 193.3, still inside the button. Its moves would turn the view
  // if the look area had the finger, so a zero axis with the button held shows who took it.
  s.AtFrame(0).Drag(0, at, at + Vector2{60, 0}, 2);
  s.Play();
  auto seen = Sample<std::pair<float, bool>>(app, 3, [] {
    return std::make_pair(Input::GetAxis("Mouse X"), Input::GetButton("Grenade"));
  });
  for (auto& [x, held] : seen) {
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_TRUE(held);
  }
}

TEST(TouchControls, StickReportsAxesAndDirectionKeys) {
  Application app;
  auto* stick = GameObject::Create("Move")->AddComponent<TouchStick>();
  stick->anchorMin = stick->anchorMax = {0.0f, 0.0f};
  stick->anchoredPosition = {300.0f, 300.0f};
  stick->sizeDelta = {300.0f, 300.0f};  // 100 pixel radius at 1280 x 720
  // Only the up direction is given a key here, so W must follow the vertical push and let go when
  // the stick swings to the right.
  stick->upKey = KeyCode::W;
  Vector2 c = stick->screenRect().center();
  InputScript s;
  // 70 pixels up on a 100 pixel radius reads 0.7 and holds W. 300 pixels to the right is three
  // times the radius and reads 1. Lifting the finger puts both axes back to exactly 0.
  s.AtFrame(0).TouchDown(0, c).AtFrame(1).TouchMove(0, c + Vector2{0, 70}).AtFrame(2).TouchMove(0, c + Vector2{300, 0})
      .AtFrame(3).TouchUp(0, c);
  s.Play();
  auto seen = Sample<std::tuple<float, float, bool>>(app, 4, [] {
    return std::make_tuple(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"), Input::GetKey(KeyCode::W));
  });
  EXPECT_EQ(seen[0], std::make_tuple(0.0f, 0.0f, false));
  EXPECT_NEAR(std::get<1>(seen[1]), 0.7f, 1e-4f);
  EXPECT_TRUE(std::get<2>(seen[1]));
  EXPECT_NEAR(std::get<0>(seen[2]), 1.0f, 1e-4f);  // clamped to the rim
  EXPECT_FALSE(std::get<2>(seen[2]));
  EXPECT_EQ(seen[3], std::make_tuple(0.0f, 0.0f, false));
}

TEST(TouchControls, DisabledControlLetsGoAtOnce) {
  Application app;
  TouchButton* b = MakeButton("Fire2", KeyCode::None, false);
  InputScript s;
  s.AtFrame(0).TouchDown(0, b->screenRect().center());
  s.Play();
  app.RunFrames(2);
  EXPECT_TRUE(Input::GetButton("Fire2"));
  // The script never lifts the finger, so the release can come only from switching the object off.
  b->gameObject()->SetActive(false);
  app.Frame();
  EXPECT_FALSE(Input::GetButton("Fire2"));
}

struct LayoutPoint {
  int width, height;
  const char* control;
};

TEST(TouchControls, ContentLayoutKeepsTheThumbButtonsInTheBottomRight) {
  // The content directory has to be set before Create, which is given a path relative to it.
  Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  const std::vector<LayoutPoint> cases = {{1920, 1080, "Fire"}, {1440, 1080, "Fire"}, {1280, 720, "Aim"},
                                          {1024, 768, "Aim"},   {2400, 1080, "Grenade"}};
  for (const LayoutPoint& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.control);
    Application app;
    Input::SetScreenSize(c.width, c.height);
    std::string error;
    GameObject* root = TouchControls::Create("input/touch_controls.json", error);
    ASSERT_NE(root, nullptr) << error;
    TouchControl* ctl = root->transform()->Find(c.control)->gameObject()->GetComponent<TouchControl>();
    Rect r = ctl->screenRect();
    // At 1920 x 1080 these limits put the left edge beyond x = 1056 and the top edge below y =
    // 648.
    EXPECT_GT(r.x, c.width * 0.55f);
    EXPECT_LT(r.yMax(), c.height * 0.6f);
    EXPECT_LE(r.xMax(), static_cast<float>(c.width));
    // Size follows the screen height, so the button is as big under the thumb at 16:9 and 4:3.
    EXPECT_NEAR(r.height / static_cast<float>(c.height), ctl->sizeDelta.y / 1080.0f, 1e-4f);
    TouchControl* look = root->transform()->Find("Look")->gameObject()->GetComponent<TouchControl>();
    // Unlike a button's size, the look area's width follows the screen width: about 683 pixels at
    // 1024 and 1601 at 2400.
    EXPECT_NEAR(look->screenRect().width, 0.667f * c.width, 0.5f);
  }
}

struct BadLayout {
  const char* text;
  const char* message;
};

// A control is named in the message by its "name" when it has one and otherwise by its index,
// which is why the wheel is "control 0".
TEST(TouchControls, BadLayoutIsRefusedWithTheControlNamed) {
  const std::vector<BadLayout> cases = {
      {"3", "not a JSON object"},
      {R"({"buttons": {"Fire1": ["Mouse9"]}})", "button \"Fire1\": unknown key"},
      {R"({"controls": [{"type": "wheel"}]})", "control 0: \"type\" must be"},
      {R"({"controls": [{"type": "button", "name": "Fire", "key": "Mouse0", "size": [1]}]})",
       "control \"Fire\": \"size\" must be [x, y]"},
      {R"({"controls": [{"type": "stick", "name": "Move", "upKey": "Up"}]})", "control \"Move\": unknown key"},
      {R"({"controls": [{"type": "drag", "name": "Look", "sensitivity": "fast"}]})", "\"sensitivity\" must be a number"},
  };
  for (const BadLayout& c : cases) {
    SCOPED_TRACE(c.text);
    Application app;
    std::string error;
    EXPECT_EQ(TouchControls::CreateFromJson(c.text, "layout.json", error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A refused layout leaves no controls behind, so a caller that gets nullptr has nothing to
    // clean up.
    EXPECT_TRUE(TouchControls::All().empty());
  }
}

}  // namespace

namespace {

// Strict comparisons let controls share an edge: spans 0 to 10 and 10 to 20 do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

struct PlayerLayout {
  int width, height;
  float buttonScale;
};

}  // namespace

TEST(TouchControls, TheLeftHandedLayoutIsTheMirrorOfTheRightHandedOne) {
  Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  const std::vector<PlayerLayout> cases = {{1280, 720, 1.0f}, {1600, 720, 1.0f}, {2340, 1080, 1.0f},
                                           {1280, 720, 0.85f}, {1600, 720, 1.2f}, {2340, 1080, 1.2f}};
  for (const PlayerLayout& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " size " + std::to_string(c.buttonScale));
    Application app;
    Input::SetScreenSize(c.width, c.height);
    std::string error;
    GameObject* root = TouchControls::Create("input/touch_controls.json", error);
    ASSERT_NE(root, nullptr) << error;
    // The three values are left-handed, button scale and opacity. The right-handed rectangles are
    // stored first, as the next SetLayout changes what screenRect returns for the same controls.
    TouchControls::SetLayout({false, c.buttonScale, 1.0f});
    std::vector<Rect> right;
    for (TouchControl* t : TouchControls::All()) right.push_back(t->screenRect());
    TouchControls::SetLayout({true, c.buttonScale, 1.0f});
    // right[i] is compared with controls[i], so All must list the controls in the same order under
    // both layouts.
    const std::vector<TouchControl*> controls = TouchControls::All();
    const float W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    for (size_t i = 0; i < controls.size(); ++i) {
      SCOPED_TRACE(controls[i]->gameObject()->name());
      Rect r = controls[i]->screenRect();
      // Mirroring swaps the edges: a button from 1080 to 1213.3 on a 1280 pixel screen comes to
      // lie from 66.7 to 200. Its height above the bottom and its width stay as they were.
      EXPECT_NEAR(r.x, W - right[i].xMax(), 1e-2f);
      EXPECT_NEAR(r.y, right[i].y, 1e-2f);
      EXPECT_NEAR(r.width, right[i].width, 1e-2f);
      EXPECT_GE(r.x, 0.0f);
      EXPECT_GE(r.y, 0.0f);
      EXPECT_LE(r.xMax(), W + 1e-2f);
      EXPECT_LE(r.yMax(), H + 1e-2f);
      // The look area is too wide to lie in one half, so it skips the checks below. It is still
      // among the controls that each button is tested against in the inner loop.
      if (dynamic_cast<TouchDragArea*>(controls[i])) continue;
      // Buttons under the left thumb, clear of each other and of the look drag, now on the right.
      EXPECT_LT(r.center().x, W * 0.5f);
      for (size_t j = 0; j < controls.size(); ++j) {
        if (j == i) continue;
        EXPECT_FALSE(Overlap(r, controls[j]->screenRect())) << controls[j]->gameObject()->name();
      }
    }
  }
}

TEST(TouchControls, TheLayoutTakesTouchesWhereItDrawsAndSizesFromTheCorner) {
  Application app;
  Input::SetScreenSize(1920, 1080);
  TouchButton* fire = MakeButton("Fire1", KeyCode::None, false);  // 200 x 200, 100 in from the bottom right
  // The scale applies to the gap as well as to the size, because the button grows from its screen
  // corner: 100 becomes 150 and 200 becomes 300. Mirrored, it spans 150 to 450 in x and y.
  TouchControls::SetLayout({true, 1.5f, 1.0f});
  Rect r = fire->screenRect();
  EXPECT_NEAR(r.x, 150.0f, 1e-2f);
  EXPECT_NEAR(r.y, 150.0f, 1e-2f);
  EXPECT_NEAR(r.width, 300.0f, 1e-2f);
  InputScript s;
  // This is the centre of the mirrored button. Without the mirroring the button would span x 1470
  // to 1770 and the touch would miss it.
  s.Now().TouchDown(1, {300.0f, 300.0f});
  s.Play();
  app.RunFrames(2);
  EXPECT_TRUE(Input::GetButton("Fire1")) << "a touch where the mirrored button is";
}

TEST(TouchControls, OpacityScalesEachControlsOwnAlphaUpToOpaque) {
  Application app;
  TouchButton* b = MakeButton("Fire1", KeyCode::None, false);
  b->color = {1.0f, 0.5f, 0.5f, 0.4f};
  const struct {
    float opacity, alpha;
  } cases[] = {{1.0f, 0.4f}, {0.5f, 0.2f}, {2.0f, 0.8f}, {4.0f, 1.0f}, {9.0f, 1.0f}, {-1.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    // The control's own alpha of 0.4 is multiplied by the opacity and held between 0 and 1: 2
    // gives 0.8, 4 gives 1.6 and so 1, and -1 gives 0. Each case starts again from 0.4, so
    // opacities do not build up from one layout to the next, and the new colour is there without
    // running a frame.
    TouchControls::SetLayout({false, 1.0f, c.opacity});
    EXPECT_NEAR(b->drawColor().a, c.alpha, 1e-5f);
    EXPECT_EQ(b->drawColor().r, 1.0f);
  }
}
