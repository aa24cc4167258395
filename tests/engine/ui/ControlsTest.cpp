/*
 * Drives buttons, sliders, toggles and raycast blocking from scripted mouse and touch input. A
 * test builds its scene, writes the input into an InputScript at frame numbers, calls Play and
 * then runs enough frames for the last release to arrive. What reached the callbacks is read from
 * Counter, which keeps the value of each bound call, or from listeners in code. Two tests also
 * read Input afterwards, because a touch taken by the UI must not reach the game as well. The
 * table tests build a new Application for each case, so a case may alter its scene freely.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchDragArea.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sl;
using test::Counter;
using test::MakeCanvas;
using test::MakeElement;

namespace {

// A canvas with one button in the middle bound to Counter::Count(7), plus a code listener.
struct ButtonScene {
  // The initialisers run in the order of declaration, and each later member uses earlier ones: the
  // button needs rt, and rt needs canvas. Keep that order.
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeElement("Buy", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
  Button* button = rt->gameObject()->AddComponent<Button>();
  Counter* counter = GameObject::Create("Shop")->AddComponent<Counter>();
  int listened = 0;
  ButtonScene() {
    rt->gameObject()->AddComponent<Image>();
    button->onClick.AddPersistentCall(counter->gameObject(), "Count", 7);
    // The listener captures this, so a scene has to stay where it was built; a copy would still
    // count into the first one.
    button->onClick.AddListener([this] { ++listened; });
  }
  Vector2 centre() const { return rt->screenRect().center(); }
};

// One row of the click table. The act function gets the finished scene before any frame runs, so
// it can change the scene as well as script the input; clicks is how often each binding must fire.
struct ClickCase {
  const char* name;
  std::function<void(ButtonScene&, InputScript&)> act;
  int clicks;
};

TEST(UiButton, BoundMethodsRunOncePerClick) {
  const std::vector<ClickCase> cases = {
      {"one mouse click", [](ButtonScene& b, InputScript& s) { s.AtFrame(1).ClickAt(b.centre()); }, 1},
      {"two mouse clicks",
       [](ButtonScene& b, InputScript& s) { s.AtFrame(1).ClickAt(b.centre()).AtFrame(6).ClickAt(b.centre()); }, 2},
      {"a finger tap", [](ButtonScene& b, InputScript& s) { s.AtFrame(1).TapAt(0, b.centre()); }, 1},
      {"press and release in one frame",
       [](ButtonScene& b, InputScript& s) {
         // Both edges fall into one frame, so a button that only compared the held state between
         // frames would miss the click.
         s.AtFrame(1).MoveMouse(b.centre()).Press(KeyCode::Mouse0).Release(KeyCode::Mouse0);
       },
       1},
      {"held for many frames", [](ButtonScene& b, InputScript& s) {
         s.AtFrame(1).MoveMouse(b.centre()).Press(KeyCode::Mouse0).AtFrame(20).Release(KeyCode::Mouse0);
       }, 1},
      {"pressed on it, released off it",
       [](ButtonScene& b, InputScript& s) {
         // The finger moves before it lifts, so the release lands outside the button although the
         // press began on it. A click needs both ends on the button.
         s.AtFrame(1).TouchDown(0, b.centre()).AtFrame(3).TouchMove(0, {10, 10}).AtFrame(4).TouchUp(0, {10, 10});
       },
       0},
      {"pressed off it, released on it",
       [](ButtonScene& b, InputScript& s) {
         s.AtFrame(1).TouchDown(0, {10, 10}).AtFrame(3).TouchMove(0, b.centre()).AtFrame(4).TouchUp(0, b.centre());
       },
       0},
      {"not interactable",
       [](ButtonScene& b, InputScript& s) {
         b.button->interactable = false;
         s.AtFrame(1).ClickAt(b.centre());
       },
       0},
      {"in a group that is not interactable",
       [](ButtonScene& b, InputScript& s) {
         b.canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         s.AtFrame(1).ClickAt(b.centre());
       },
       0},
      {"its panel hidden",
       [](ButtonScene& b, InputScript& s) {
         // The centre is still asked for after the hiding, so the click aims at the place where
         // the button was.
         b.rt->gameObject()->SetActive(false);
         s.AtFrame(1).ClickAt(b.centre());
       },
       0},
      {"covered by a panel on a higher canvas",
       [](ButtonScene& b, InputScript& s) {
         Canvas* top = MakeCanvas("Top", 10);
         // Anchors from 0 to 1 with no extra size cover the whole canvas, and the Image is what
         // catches the click before it gets to the lower canvas.
         MakeElement("Cover", top, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
         s.AtFrame(1).ClickAt(b.centre());
       },
       0},
      {"under an overlay that lets touches through",
       [](ButtonScene& b, InputScript& s) {
         // The same cover as in the case above, but with raycastTarget off, so the click goes
         // through to the button.
         Canvas* top = MakeCanvas("Scope", 10);
         MakeElement("Vignette", top, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
             ->gameObject()->AddComponent<Image>()->raycastTarget = false;
         s.AtFrame(1).ClickAt(b.centre());
       },
       1},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    ButtonScene b;
    InputScript s;
    c.act(b, s);
    s.Play();
    bool gameSawRelease = false;
    // The longest script lets go at frame 20, so 30 frames leave room for each case to finish.
    for (int i = 0; i < 30; ++i) {
      app.Frame();
      // A release shows in Input for a single frame, so it is gathered after each frame instead of
      // being read once at the end.
      gameSawRelease |= Input::GetMouseButtonUp(0);
    }
    // One 7 for each click, and an empty vector for no click, so a double call or a wrong argument
    // fails too.
    EXPECT_EQ(b.counter->calls, std::vector<int>(static_cast<size_t>(c.clicks), 7));
    EXPECT_EQ(b.listened, c.clicks);
    // A click on the UI is not a shot.
    if (c.clicks > 0) {
      EXPECT_FALSE(gameSawRelease);
    }
  }
}

TEST(UiButton, BoundCallsShowAndHidePanelsAndReportMissingReceivers) {
  Application app;
  ButtonScene b;
  GameObject* panel = GameObject::Create("Panel");
  // Drops the Count binding of the scene but keeps its code listener, which is counted at the end.
  b.button->onClick.persistentCalls.clear();
  b.button->onClick.AddPersistentCall(panel, "SetActive", false);
  // The misspelt method is deliberate: the receiver exists but has no such method. The call must
  // be logged by name and must not stop the listener that runs on the same press.
  b.button->onClick.AddPersistentCall(b.counter->gameObject(), "Cuont", 1);
  // Has to exist before Press, or the message would be logged without being captured.
  LogCapture log;
  b.button->Press();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(log.ContainsAny("Cuont"));
  EXPECT_EQ(b.listened, 1);
}

TEST(UiSlider, DraggingSetsTheValueAndNotifiesEachChange) {
  Application app;
  Canvas* c = MakeCanvas();
  RectTransform* rt = MakeElement("Zoom", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60});
  auto* slider = rt->gameObject()->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  Rect r = rt->screenRect();
  Vector2 y{0, r.center().y};
  InputScript s;
  // Over a range of 0 to 10, the press at 20 % gives 2, the middle step at 47 % gives 4.7 and
  // rounds to 5, and the end at 74 % gives 7.4 and rounds to 7.
  s.AtFrame(1).Drag(0, Vector2{r.x + r.width * 0.2f, y.y}, Vector2{r.x + r.width * 0.74f, y.y}, 2);
  // A drag that goes past the end clamps to the maximum.
  s.AtFrame(8).Drag(1, Vector2{r.x + r.width * 0.5f, y.y}, Vector2{r.xMax() + 500.0f, y.y}, 1);
  s.Play();
  app.RunFrames(12);
  // The second drag presses at 50 %, which jumps from 7 back to 5, and its one step beyond the end
  // gives 10.
  EXPECT_EQ(changes, (std::vector<float>{2, 5, 7, 5, 10}));
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  // The silent call moves the value to 3, so the following SetValue(3) changes nothing and must
  // not notify either. The count stays at 5.
  slider->SetValueWithoutNotify(3.0f);
  slider->SetValue(3.0f);
  EXPECT_EQ(changes.size(), 5u);
}

TEST(UiToggle, ClicksFlipItAndNotify) {
  Application app;
  Canvas* c = MakeCanvas();
  RectTransform* rt = MakeElement("Sound", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
  auto* toggle = rt->gameObject()->AddComponent<Toggle>();
  auto* check = MakeElement("Check", rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
  toggle->graphic = check;
  Counter* settings = GameObject::Create("Settings")->AddComponent<Counter>();
  // The last argument makes the call pass the new state in place of the fixed value, which is why
  // Count sees 0 and then 1.
  toggle->onValueChanged.AddPersistentCall(settings->gameObject(), "Count", {}, true);
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  InputScript s;
  s.AtFrame(1).ClickAt(rt->screenRect().center()).AtFrame(5).ClickAt(rt->screenRect().center());
  s.Play();
  app.RunFrames(4);  // the release lands on frame 3
  // A new toggle starts on, so the first click turns it off and takes the check image with it.
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  app.RunFrames(5);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(settings->calls, (std::vector<int>{0, 1}));  // the flag passed as the value
}

// One row of the blocking table: two separate ways to let touches through, and whether the look
// area behind should then see the drag.
struct BlockCase {
  const char* name;
  bool raycastTarget;
  bool groupBlocks;
  bool lookMoves;
};

TEST(UiBlocking, PanelsKeepTouchesFromTheGameUnlessTheyLetThemThrough) {
  const std::vector<BlockCase> cases = {
      {"a panel image takes the drag", true, true, false},
      {"an overlay without raycasts", false, true, true},
      {"a faded group that lets touches through", true, false, true},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    // The look area covers the whole screen, so the drag would turn the view if nothing lay above
    // it.
    auto* look = GameObject::Create("Look")->AddComponent<TouchDragArea>();
    look->anchorMin = {0, 0};
    look->anchorMax = {1, 1};
    look->sizeDelta = {0, 0};
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeElement("Panel", canvas, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->gameObject()->AddComponent<Image>()->raycastTarget = c.raycastTarget;
    panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
    InputScript s;
    // Starts and ends inside the left half, which the panel covers, so only the two flags decide
    // who gets it.
    s.AtFrame(0).Drag(0, {100, 300}, {300, 300}, 2);
    s.Play();
    float moved = 0.0f;
    for (int i = 0; i < 5; ++i) {
      app.Frame();
      // The axis holds the movement of one frame, so the frames are added up to catch the drag
      // wherever it falls.
      moved += Input::GetAxis("Mouse X");
    }
    EXPECT_EQ(moved > 0.0f, c.lookMoves) << moved;
  }
}

}  // namespace
