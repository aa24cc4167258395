// The menu's settings panel as a player works it: SETTINGS opens it on its first section, the
// tabs turn its pages, each kind of control saves its setting at once, the settings switches
// keep their own keys, and CLOSE hides it; in Turkish its labels are Turkish.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Device.h"
#include "engine/services/RemoteConfig.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/RegisterGameTypes.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/SettingSlider.h"
#include "game/progress/SettingsPanel.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

class MenuSettings : public test::GameFixture {
 protected:
  MenuSettings() {
    RegisterGameTypes();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    app->GetOrCreateSubsystem<RemoteConfig>()->SetAddress(Paths::Content("remote_config.json"));
  }
  // The active button whose label reads text.
  static Button* Labelled(const std::string& text) {
    for (Button* b : FindObjectsOfType<Button>())
      for (Text* t : b->GetComponentsInChildren<Text>())
        if (t->text == text) return b;
    return nullptr;
  }
  // Presses the button labelled text and runs a frame.
  void Tap(const std::string& text) {
    Button* b = Labelled(text);
    ASSERT_NE(b, nullptr) << text;
    b->Press();
    app->RunFrames(1);
  }
  void ToMenu() {
    SceneManager::LoadScene(0);
    app->RunFor(1.5f);  // past the start-up splash
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  }
};

TEST_F(MenuSettings, EveryKindOfControlSavesItsSettingAtOnce) {
  ToMenu();
  SettingsPanel* panel = FindObjectOfType<SettingsPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
  Tap("SETTINGS");
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
  EXPECT_EQ(panel->section, 0);

  Tap("TOGGLE");
  EXPECT_TRUE(PlayerSettings::AimToggle());
  for (SettingSlider* s : FindObjectsOfType<SettingSlider>())
    if (s->setting == Setting::LookScope) s->slider->SetValue(0.45f);
  EXPECT_FLOAT_EQ(PlayerSettings::ScopeSensitivity(), 0.45f);

  Tap("GAME");
  EXPECT_EQ(panel->section, 2);
  EXPECT_EQ(Labelled("TOGGLE"), nullptr) << "one section at a time";
  Tap("HARD");
  EXPECT_EQ(PlayerSettings::GetDifficulty(), Difficulty::Hard);
  Tap("GLANCE");
  EXPECT_TRUE(PlayerSettings::GlanceReloadCut());

  Tap("BUTTONS");
  Tap("LARGE");
  EXPECT_EQ(PlayerSettings::Choice(Setting::ButtonSize), PlayerSettings::kLargeButtons);

  Tap("SOUND & SCREEN");
  Tap("30");
  EXPECT_EQ(PlayerSettings::FrameCap(), 30);
  // The music switch is the settings switch that stores itself under its name, animated.
  GameObject* music = GameObject::Find("ToggleMusic");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("ToggleMusic", -1), 1);
  music->GetComponent<Button>()->Press();
  app->RunFor(0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("ToggleMusic", -1), 0);

  Tap("CLOSE");
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
  Tap("SETTINGS");
  EXPECT_EQ(panel->section, 3) << "it opens where it was left";
}

TEST_F(MenuSettings, InTurkishThePanelSpeaksTurkish) {
  Device::Get().SetLanguage("Turkish");
  ToMenu();
  Tap("AYARLAR");
  EXPECT_NE(Labelled("KAPAT"), nullptr);
  Tap("OYUN");
  EXPECT_NE(Labelled("ZOR"), nullptr);
}

}  // namespace
}  // namespace sl::game
