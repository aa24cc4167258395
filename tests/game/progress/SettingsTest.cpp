// The settings object: the rate prompt's counter, the start step's music and quality, the
// announcement and the analytics of the controls.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/game/AnalyticsLog.h"
#include "tests/game/GameFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/AnalyticsSystem.h"
#include "engine/services/Device.h"
#include "game/progress/FirebaseInGame.h"
#include "game/progress/PlayerData.h"
#include "game/progress/Settings.h"
#include "game/progress/TextLangugae.h"
#include "engine/ui/Text.h"

namespace sl::game {
namespace {

// Builds a small settings scene on demand and checks what its start and its buttons leave behind.
// StartScene throws away the previous scene but not the saved preferences, so one test can play
// several starts in a row. The checks then compare the saved values with their effects: the rate
// panel, the music source, the quality level, the store page opened on the device and the events
// in the analytics file. The last two tests leave that scene aside and run the analytics controls
// and the Turkish label swap by themselves.
class SettingsTest : public test::GameFixture {
 protected:
  SettingsTest() {
    analyticsFile = dir + "/analytics.jsonl";
    AnalyticsSystem::Get().SetFile(analyticsFile);
  }

  // One start of the scene that holds the settings object.
  Settings* StartScene(int rateInterval = 3) {
    // The old panel, music source and anything a test hung under root go with it, so pointers kept
    // from an earlier start must not be used after this.
    if (root) Object::DestroyImmediate(root);
    root = GameObject::Create("Settings");
    panel = GameObject::Create("RatePanel", root->transform());
    // Hidden at first, so a visible panel after the frame was opened by the settings object.
    panel->SetActive(false);
    GameObject* music = GameObject::Create("Music", root->transform());
    source = music->AddComponent<AudioSource>();
    // With playOnAwake off, the source plays only if the settings object starts it.
    source->playOnAwake = false;
    source->loop = true;
    source->clip = AudioClip::Create("music", 44100, 1, 44100);
    Settings* s = root->AddComponent<Settings>();
    s->rateApp = panel;
    s->Music = source;
    s->RateInterval = rateInterval;
    // The fields are filled before this frame, so the start step finds the panel, the music and
    // the interval.
    app->RunFrames(1);
    return s;
  }

  std::vector<test::SelectContent> Analytics() {
    // Flushed first, so that events still held in memory are in the file when it is read.
    AnalyticsSystem::Get().Flush();
    return test::ReadSelectContent(analyticsFile);
  }

  std::string analyticsFile;
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(SettingsTest, RatePromptCounterTable) {
  // With RateInterval 3: the prompt shows at the start where the counter is 3 and stays until
  // answered; "Sonra" restarts the count; after "Kabul" the counter only grows.
  const struct {
    const char* step;  // "start", "Sonra" or "Kabul"
    int counter;       // saved counter afterwards
    bool prompt;       // prompt shown by that start
  } table[] = {
      {"start", 1, false}, {"start", 2, false}, {"start", 3, false}, {"start", 3, true}, {"start", 3, true},
      {"Sonra", 0, false}, {"start", 1, false}, {"start", 2, false}, {"start", 3, false}, {"start", 3, true},
      {"Kabul", 3, false}, {"start", 4, false}, {"start", 5, false},
  };
  // Kept across rows because an answer acts on the object made by the latest start; the table
  // therefore has to begin with a start.
  Settings* s = nullptr;
  int row = 0;
  for (const auto& c : table) {
    if (std::string(c.step) == "start") {
      // A new Settings object each time, so the count can carry over only through the saved value.
      s = StartScene();
      EXPECT_EQ(panel->activeSelf(), c.prompt) << "row " << row;
      EXPECT_EQ(s->_RateCount, c.counter) << "row " << row;
    } else {
      // The third start leaves the counter at 3 without a prompt. The fourth finds it at 3, shows
      // the prompt and does not raise it. "Sonra" sets it to 0 and four more starts bring the
      // prompt back; after "Kabul" the next start goes on from 3 to 4.
      s->RateClick(std::string(c.step) == "Kabul");
    }
    EXPECT_EQ(Settings::RateCount(), c.counter) << "row " << row;
    ++row;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("rateApp", 0), 1);
  std::vector<test::SelectContent> events = Analytics();
  EXPECT_TRUE(test::Logged(events, "Rate", "Sonra"));
  EXPECT_TRUE(test::Logged(events, "Rate", "Kabul"));
}

TEST_F(SettingsTest, KabulOpensTheHttpsStorePageOnly) {
  Device& device = Device::Get();
  device.SetStorePageUrl("https://store.example.com/app/scopeline");
  Settings* s = StartScene();
  s->RateClick(true);
  ASSERT_EQ(device.openedUrls().size(), 1u);
  EXPECT_EQ(device.openedUrls()[0], "https://store.example.com/app/scopeline");

  // A plain-http address is refused, the answer is still saved.
  PlayerPrefs::DeleteKey("rateApp");
  // The saved answer was deleted just before, so the 1 read at the end must come from this second
  // click.
  device.SetStorePageUrl("http://store.example.com/app/scopeline");
  s->RateClick(true);
  // The list still holds the first address, so an unchanged size means that nothing more was
  // opened.
  EXPECT_EQ(device.openedUrls().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("rateApp", 0), 1);
}

TEST_F(SettingsTest, StartAppliesMusicAndQualityFromTheirOwnSwitches) {
  // All four combinations, so that neither switch can stand in for the other: {0, 1} must be
  // silent at level 1 and {1, 0} must play at level 0.
  const struct {
    int music, graphic;
    bool playing;
    int quality;
  } table[] = {{1, 1, true, 1}, {0, 1, false, 1}, {1, 0, true, 0}, {0, 0, false, 0}};
  for (const auto& c : table) {
    PlayerPrefs::SetInt("ToggleMusic", c.music);
    PlayerPrefs::SetInt("ToggleHDGraphic", c.graphic);
    StartScene();
    EXPECT_EQ(source->isPlaying(), c.playing) << c.music << c.graphic;
    EXPECT_EQ(Settings::qualityLevel, c.quality) << c.music << c.graphic;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality) << "the engine level follows";
  }
}

TEST_F(SettingsTest, AnnouncementShowsOnlyInTurkish) {
  for (const char* language : {"English", "Turkish"}) {
    ASSERT_TRUE(Device::Get().SetLanguage(language));
    Settings* s = StartScene();
    // Made after the start's frame, so only the explicit DuyuruEnable call can show it. As a child
    // of root it disappears with the next StartScene.
    GameObject* duyuru = GameObject::Create("Duyuru", root->transform());
    duyuru->SetActive(false);
    s->Duyuru = duyuru;
    s->DuyuruEnable();
    EXPECT_EQ(duyuru->activeSelf(), std::string(language) == "Turkish") << language;
  }
}

TEST_F(SettingsTest, ControlAnalyticsCarryTheirTexts) {
  // A float, which has to appear in the event text without decimals.
  PlayerData::SetLevelCount(2800.0f);
  GameObject* go = GameObject::Create("Analytics");
  auto* controls = go->AddComponent<FirebaseInGame>();
  controls->ClickWindows("Shop");
  // Here the purchase name is the event's first text, while ClickWindows puts the fixed word
  // "Windows" first and the name second.
  controls->CheckPurchase("NoAds");
  std::vector<test::SelectContent> events = Analytics();
  EXPECT_TRUE(test::Logged(events, "Windows", "Shop"));
  EXPECT_TRUE(test::Logged(events, "NoAds", "LevelCount 2800")) << "a purchase name, then the points per level";
}

TEST_F(SettingsTest, TurkishDevicesGetTheTurkishLabels) {
  for (const char* language : {"English", "Turkish"}) {
    ASSERT_TRUE(Device::Get().SetLanguage(language));
    GameObject* go = GameObject::Create("Menu");
    // Kept inactive while it is wired, so the swap starts with both lists filled.
    go->SetActive(false);
    auto* play = GameObject::Create("Play", go->transform())->AddComponent<Text>();
    auto* close = GameObject::Create("Close", go->transform())->AddComponent<Text>();
    play->text = "PLAY";
    close->text = "CLOSE";
    auto* swap = go->AddComponent<TextLangugae>();
    // Texts and StringsTurkish are matched by index: label 0 gets "OYNA", label 1 "KAPAT".
    swap->Texts = {play, close};
    swap->StringsTurkish = {"OYNA", "KAPAT"};
    go->SetActive(true);
    app->RunFrames(1);
    bool turkish = std::string(language) == "Turkish";
    EXPECT_EQ(play->text, turkish ? "OYNA" : "PLAY") << language;
    EXPECT_EQ(close->text, turkish ? "KAPAT" : "CLOSE") << language;
  }
}

}  // namespace
}  // namespace sl::game
