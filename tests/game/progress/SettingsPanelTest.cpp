// The settings panel's controls: a switch, a row of options and a slider over the player's
// settings, and the panel's sections.
#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/SettingChoice.h"
#include "game/progress/SettingSlider.h"
#include "game/progress/SettingSwitch.h"
#include "game/progress/SettingsPanel.h"

namespace sl::game {
namespace {

// Runs the settings controls against the saved PlayerSettings values. The tests build a control
// from bare UI objects, wire its public fields by hand, then run a frame so that it can read its
// setting. Input goes in through the control's own methods or the engine slider, and the checks
// read both the saved value and what is drawn. Writes made straight to PlayerSettings try the
// opposite direction, which takes another frame to show. The panel test does the same for sections
// and tabs, without any setting.
class SettingsPanelTest : public test::GameFixture {
 protected:
  template <class T>
  T* Element(const std::string& name, GameObject* parent = nullptr, Vector2 size = {100, 100}) {
    // Without a parent the object becomes a root. The RectTransform is added and sized before T,
    // so T finds its rect in place.
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->AddComponent<RectTransform>()->sizeDelta = size;
    return go->AddComponent<T>();
  }
};

TEST_F(SettingsPanelTest, ASwitchFlipsItsSettingAndShowsTheSavedState) {
  auto* bg = Element<Image>("Invert");
  GameObject* pill = bg->gameObject();
  pill->GetComponent<RectTransform>()->sizeDelta = {210, 100};
  auto* knob = Element<Image>("Handle", pill, {84, 84})->GetComponent<RectTransform>();
  GameObject* on = GameObject::Create("On", pill->transform());
  GameObject* off = GameObject::Create("Off", pill->transform());
  auto* sw = pill->AddComponent<SettingSwitch>();
  sw->setting = Setting::InvertLook;
  sw->background = bg;
  sw->handle = knob;
  sw->onIcon = on;
  sw->offIcon = off;
  // The fields were filled after AddComponent, so a frame has to pass before the switch can show
  // its setting.
  app->RunFrames(1);
  // Half the 210 pill is 105, half the 84 knob is 42, and 8 is the gap to the edge: 105 - 42 - 8 =
  // 55. The knob's centre therefore rests at -55 when off and at 55 when on.
  EXPECT_EQ(knob->anchoredPosition.x, -(105.0f - 42.0f - 8.0f)) << "off: the knob rests at the left";
  EXPECT_EQ(bg->color, sw->offColor);
  EXPECT_TRUE(off->activeSelf());
  EXPECT_FALSE(on->activeSelf());

  // A tap saves at once; the knob slides over on real time, also while the game is frozen.
  Time::timeScale = 0.0f;
  sw->Flip();
  EXPECT_TRUE(PlayerSettings::InvertLook());
  // The save was checked before any frame ran; only the slide needs time. The extra 0.05 s puts
  // the end of the slide behind us, so the position can be compared exactly.
  app->RunFor(SettingSwitch::kSlideSeconds + 0.05f);
  EXPECT_EQ(knob->anchoredPosition.x, 55.0f);
  EXPECT_EQ(bg->color, sw->onColor);
  EXPECT_TRUE(on->activeSelf());
  // timeScale is static, so it is put back before the rest of the test.
  Time::timeScale = 1.0f;

  // A change made elsewhere shows by the next frame.
  PlayerSettings::Set(Setting::InvertLook, 0.0f);
  // No method of the switch is called here: it has to notice the stored value by itself.
  app->RunFrames(1);
  EXPECT_EQ(bg->color, sw->offColor);
  EXPECT_TRUE(off->activeSelf());
}

TEST_F(SettingsPanelTest, AChoiceSavesTheValueOfTheTappedOptionAndMarksIt) {
  // option is the tapped index and saved the value expected in the store. The two differ for
  // FrameCap, where index 0 saves 30 and index 1 saves 60.
  struct Case {
    Setting setting;
    int option;
    float saved;
  } cases[] = {{Setting::Difficulty, 0, 0.0f}, {Setting::Difficulty, 2, 2.0f}, {Setting::FrameCap, 0, 30.0f},
               {Setting::FrameCap, 1, 60.0f},  {Setting::AimToggle, 1, 1.0f},  {Setting::ReloadCut, 1, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PlayerSettings::Info(c.setting).key + std::string(" option ") + std::to_string(c.option));
    auto* row = Element<SettingChoice>("Row");
    row->setting = c.setting;
    // The row gets three options whatever the setting, so the colour check below also covers
    // options that were not tapped.
    for (int i = 0; i < 3; ++i) {
      auto* o = Element<Image>("Option", row->gameObject());
      row->options.push_back(o);
      row->labels.push_back(o->gameObject()->AddComponent<Text>());
    }
    app->RunFrames(1);
    row->Choose(c.option);
    EXPECT_EQ(PlayerSettings::Get(c.setting), c.saved);
    // The value is saved inside Choose; the colours are read after a frame.
    app->RunFrames(1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(row->options[i]->color, i == c.option ? row->chosenColor : row->otherColor) << i;
      EXPECT_EQ(row->labels[i]->color, i == c.option ? row->chosenLabel : row->otherLabel) << i;
    }
    Object::DestroyImmediate(row->gameObject());
  }
  // An option the setting does not have changes nothing.
  auto* row = Element<SettingChoice>("Row");
  // FrameCap has the options 0 and 1, so 2 lies just past the end and -1 before the start.
  // Clamping 2 to the last option would save 60 and show up against the stored 30.
  row->setting = Setting::FrameCap;
  PlayerSettings::Set(Setting::FrameCap, 30.0f);
  row->Choose(2);
  row->Choose(-1);
  EXPECT_EQ(PlayerSettings::FrameCap(), 30);
}

TEST_F(SettingsPanelTest, ASliderSpansItsSettingAndSavesEveryChange) {
  // Stored before the control exists, so the slider can get 0.5 only by reading the setting.
  PlayerSettings::Set(Setting::ButtonOpacity, 0.5f);
  auto* slider = Element<Slider>("Opacity");
  auto* value = Element<Text>("Value");
  auto* bound = slider->gameObject()->AddComponent<SettingSlider>();
  bound->setting = Setting::ButtonOpacity;
  bound->valueText = value;
  app->RunFrames(1);
  // The range comes from the setting, since the test sets none on the slider. The text shows the
  // value times 100: 0.5 reads "50%".
  EXPECT_EQ(slider->minValue, 0.25f);
  EXPECT_EQ(slider->maxValue, 2.0f);
  EXPECT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(value->text, "50%");

  // No frame runs after this, so both the save and the new text must happen within the call.
  slider->SetValue(1.5f);
  EXPECT_EQ(PlayerSettings::ButtonOpacity(), 1.5f);
  EXPECT_EQ(value->text, "150%");

  PlayerSettings::Set(Setting::ButtonOpacity, 0.75f);
  app->RunFrames(1);
  EXPECT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(value->text, "75%");

  auto* look = Element<Slider>("Look");
  auto* lookValue = Element<Text>("Look Value");
  auto* lookBound = look->gameObject()->AddComponent<SettingSlider>();
  lookBound->setting = Setting::LookHip;
  lookBound->valueText = lookValue;
  app->RunFrames(1);
  // This setting is shown as a plain number with two decimals, not as a percentage.
  EXPECT_EQ(lookValue->text, "0.70");
}

TEST_F(SettingsPanelTest, TheTabsShowOneSectionAndTheLastOneSeenComesBack) {
  auto* panel = Element<SettingsPanel>("Settings");
  // sections and tabs are parallel lists: tab i belongs to section i.
  for (int i = 0; i < 3; ++i) {
    panel->sections.push_back(GameObject::Create("Section", panel->transform()));
    panel->tabs.push_back(Element<Image>("Tab", panel->gameObject()));
  }
  // Reads the section's own flag, which does not depend on whether the panel above it is active.
  auto shown = [&] {
    std::vector<bool> out;
    for (auto& s : panel->sections) out.push_back(s->activeSelf());
    return out;
  };
  app->RunFrames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  panel->ShowSection(2);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(panel->tabs[2]->color, panel->tabOnColor);
  EXPECT_EQ(panel->tabs[0]->color, panel->tabOffColor);
  // One past the last index: the section on show must stay.
  panel->ShowSection(3);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true})) << "no such section";
  // Hiding and reopening the panel must not fall back to section 0, and this has to hold before
  // another frame runs.
  panel->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(true);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace sl::game
