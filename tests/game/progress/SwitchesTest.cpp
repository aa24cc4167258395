// The settings switches, the sound-and-vibration panel and the sound manager.
#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/progress/GameManager.h"
#include "game/progress/SettingUI.h"
#include "game/progress/Settings.h"
#include "game/progress/SoundManager.h"
#include "game/progress/ToggleController.h"
#include "game/progress/VibrationSwitch.h"

namespace sl::game {
namespace {

// The player's shooting component as the settings see it: a vibration switch.
class PlayerShooting : public Component, public VibrationSwitch {
  SL_OBJECT(PlayerShooting, Component)
 public:
  // Starts as true, so a false seen later must have come through SetVibrator.
  bool vibrator = true;
  void SetVibrator(bool on) override { vibrator = on; }
};

}  // namespace

// Defined outside the unnamed namespace but still inside sl::game, which encloses it, so the
// definition is legal. It is empty because no field needs to be reflected.
void PlayerShooting::Reflect(TypeBuilder<PlayerShooting>&) {}

namespace {

class SwitchTest : public test::GameFixture {
 protected:
  // A switch 200 wide with an 80-wide knob inset by 10, as the settings panel holds it.
  ToggleController* MakeSwitch(const std::string& name, bool sceneIsOn) {
    GameObject* go = GameObject::Create(name);
    // Kept inactive until all fields are set. Activating it below runs its start step with the
    // rect, knob, icons and flags in place.
    go->SetActive(false);
    auto* rect = go->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 80};
    bgImage = go->AddComponent<Image>();
    GameObject* knob = GameObject::Create("Handle", go->transform());
    knob->AddComponent<RectTransform>()->sizeDelta = {80, 80};
    onIcon = GameObject::Create("On", go->transform());
    onIcon->AddComponent<Image>();
    offIcon = GameObject::Create("Off", go->transform());
    offIcon->AddComponent<Image>();
    auto* sw = go->AddComponent<ToggleController>();
    sw->toggle = rect;
    sw->handle = knob;
    sw->handleOffset = 10;
    sw->toggleBgImage = bgImage;
    sw->onIcon = onIcon;
    sw->offIcon = offIcon;
    sw->onColorBg = Color::green;
    sw->offColorBg = Color::gray;
    sw->speed = 1.0f;
    sw->isOn = sceneIsOn;
    // The name picks the one setting this switch controls, and the tests read its saved state
    // under the same name.
    sw->Audio = name == "ToggleMusic";
    sw->Graphic = name == "ToggleHDGraphic";
    sw->vibrator = name == "ToggleVibration";
    go->SetActive(true);
    app->RunFrames(1);
    return sw;
  }

  // The game scene's settings object with a playing music source.
  Settings* MakeSettings() {
    GameObject* go = GameObject::Create("Settings");
    go->SetActive(false);
    music = go->AddComponent<AudioSource>();
    // With playOnAwake off, music that plays was started by the settings object.
    music->playOnAwake = false;
    music->loop = true;
    music->clip = AudioClip::Create("music", 44100, 1, 44100);
    auto* s = go->AddComponent<Settings>();
    s->Music = music;
    go->SetActive(true);
    return s;
  }

  Image* bgImage = nullptr;
  GameObject* onIcon = nullptr;
  GameObject* offIcon = nullptr;
  AudioSource* music = nullptr;
};

TEST_F(SwitchTest, NeverToggledSwitchKeepsItsSceneStateAcrossLaunches) {
  for (bool sceneState : {false, true}) {
    SCOPED_TRACE(sceneState);
    PlayerPrefs::DeleteAll();
    // For the scene state false this contradicts the scene: the first launch must replace the
    // saved 1 with 0, and the later launches must then keep it.
    PlayerPrefs::SetInt("ToggleMusic", 1);  // the first-run value
    for (int launch = 0; launch < 3; ++launch) {
      LogCapture log;
      ToggleController* sw = MakeSwitch("ToggleMusic", sceneState);
      EXPECT_TRUE(log.Contains(launch == 0 ? "First Time Opening" : "NOT First Time Opening"));
      EXPECT_EQ(sw->isOn, sceneState);
      EXPECT_EQ(PlayerPrefs::GetInt("ToggleMusic", -1), sceneState ? 1 : 0);
      EXPECT_EQ(onIcon->activeSelf(), sceneState);
      EXPECT_EQ(offIcon->activeSelf(), !sceneState);
      // Stands for closing and reopening the game: the objects go, the saved preferences stay.
      Relaunch();
    }
  }
}

TEST_F(SwitchTest, KnobRestsInsetFromEitherEdge) {
  ToggleController* sw = MakeSwitch("ToggleHDGraphic", true);
  // Half the 200 width is 100; less half the 80 knob (40) and the inset of 10, that leaves 50 to
  // either side.
  EXPECT_FLOAT_EQ(sw->handleSize, 80.0f);
  EXPECT_FLOAT_EQ(sw->onPosX, 50.0f);
  EXPECT_FLOAT_EQ(sw->offPosX, -50.0f);
  EXPECT_FLOAT_EQ(sw->handleTransform->anchoredPosition.x, 50.0f);
  EXPECT_EQ(bgImage->color, Color::green);
}

TEST_F(SwitchTest, TogglingAnimatesStoresAndApplies) {
  // The settings object comes first, so that the switch has music to act on.
  MakeSettings();
  ToggleController* sw = MakeSwitch("ToggleMusic", true);
  ASSERT_TRUE(music->isPlaying());
  LogCapture log;
  sw->Switching();
  int frames = 0;
  // The limit of 100 keeps a switch that does not finish from hanging the test.
  while (sw->switching && frames < 100) {
    app->RunFrames(1);
    ++frames;
  }
  // t grows by 4 x speed x frame time per frame: past 1 after 16 frames of 1/60 s.
  EXPECT_EQ(frames, 16);
  EXPECT_FALSE(sw->isOn);
  EXPECT_TRUE(log.Contains("False"));
  EXPECT_EQ(PlayerPrefs::GetInt("ToggleMusic", -1), 0);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FLOAT_EQ(sw->handleTransform->anchoredPosition.x, -50.0f);
  // t is static and so shared by all switches: left above 0, it would start the next slide part of
  // the way along.
  EXPECT_EQ(ToggleController::t, 0.0f);

  Relaunch();
  // The scene says on, but once the player has toggled the switch the saved state wins.
  EXPECT_FALSE(MakeSwitch("ToggleMusic", true)->isOn);
}

TEST_F(SwitchTest, ASwitchTappedInAPausedGameStillFinishesAndStores) {
  ToggleController* sw = MakeSwitch("ToggleHDGraphic", true);
  Time::timeScale = 0.0f;
  sw->Switching();
  // The same 16 frames as at normal speed, so the slide must run on unscaled time.
  app->RunFrames(16);
  Time::timeScale = 1.0f;
  EXPECT_FALSE(sw->switching);
  EXPECT_FALSE(sw->isOn);
  EXPECT_EQ(PlayerPrefs::GetInt("ToggleHDGraphic", -1), 0);
}

TEST_F(SwitchTest, VibrationSwitchSetsThePlayersFlag) {
  auto* shooting = GameObject::Create("Player")->AddComponent<PlayerShooting>();
  MakeSettings();
  ToggleController* sw = MakeSwitch("ToggleVibration", false);
  // Applied by the switch's start step, before any tap.
  EXPECT_FALSE(shooting->vibrator);
  sw->Switching();
  // Half a second is well over the 16 frames, about 0.27 s, that a slide takes.
  app->RunFor(0.5f);
  EXPECT_TRUE(shooting->vibrator);
  EXPECT_EQ(PlayerPrefs::GetInt("ToggleVibration", -1), 1);
}

TEST_F(SwitchTest, QualitySwitchSetsTheLevel) {
  MakeSwitch("ToggleHDGraphic", false);
  EXPECT_EQ(Settings::qualityLevel, 0);
  Relaunch();
  // The switch made above has used up its first-time run, so the saved 1 now beats the scene's
  // false. On a first launch the scene state would overwrite it.
  PlayerPrefs::SetInt("ToggleHDGraphic", 1);
  MakeSwitch("ToggleHDGraphic", false);
  EXPECT_EQ(Settings::qualityLevel, 1);
}

TEST_F(SwitchTest, SoundPanelMirrorsAndWritesTheFlags) {
  // Only the sound flag is saved beforehand. The vibration flag has no saved value, and its toggle
  // is expected to come up on.
  PlayerPrefs::SetInt("GameSound", 0);
  GameObject* go = GameObject::Create("Panel");
  go->SetActive(false);
  GameObject* sm = GameObject::Create("SoundManager");
  sm->AddComponent<SoundManager>();
  auto* sound = GameObject::Create("Sound", go->transform())->AddComponent<Toggle>();
  auto* vibration = GameObject::Create("Vibration", go->transform())->AddComponent<Toggle>();
  GameObject* parent = GameObject::Create("Parent", go->transform());
  auto* panel = go->AddComponent<SettingUI>();
  panel->soundToggle = sound;
  panel->vibrationToggle = vibration;
  panel->UIParent = parent;
  go->SetActive(true);
  app->RunFrames(1);
  EXPECT_EQ(SettingUI::intance, panel);
  EXPECT_FALSE(sound->isOn());
  EXPECT_TRUE(vibration->isOn());

  // No frame follows, so the flag must be written while the toggle reports its change.
  sound->SetIsOn(true);
  EXPECT_EQ(PlayerPrefs::GetInt("GameSound", -1), 1);
  // Turning vibration off must not buzz and turning it on buzzes once, so the two changes together
  // add exactly one.
  int before = Device::Get().vibrationCount();
  vibration->SetIsOn(false);
  EXPECT_EQ(PlayerPrefs::GetInt("GameVibration", -1), 0);
  vibration->SetIsOn(true);
  EXPECT_EQ(PlayerPrefs::GetInt("GameVibration", -1), 1);
  EXPECT_EQ(Device::Get().vibrationCount(), before + 1);

  panel->CloseUI();
  EXPECT_FALSE(parent->activeSelf());
  panel->ShowUI();
  EXPECT_TRUE(parent->activeSelf());
}

TEST_F(SwitchTest, SoundManagerPicksTheMissionsMusicAndStaysAlone) {
  // Missions 3, 4 and 6 are tense while 5, between them, is calm, so the choice cannot be a simple
  // threshold.
  const struct {
    int mission;
    bool tense;
  } table[] = {{0, false}, {2, false}, {3, true}, {4, true}, {5, false}, {6, true}, {8, false}};
  auto calm = AudioClip::Create("calm", 44100, 1, 44100);
  auto tense = AudioClip::Create("tense", 44100, 1, 44100);
  for (const auto& c : table) {
    // Removes the previous round's sound manager; with it still there, the new one would count as
    // the duplicate and remove itself.
    Relaunch();
    // Set before the object is activated, because the clip is chosen as it starts.
    GameManager::SetMissionCount(c.mission);
    GameObject* go = GameObject::Create("SoundManager");
    go->SetActive(false);
    auto* src = go->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->volume = 0.8f;
    auto* sm = go->AddComponent<SoundManager>();
    sm->BackroundMusic = src;
    sm->Default = calm;
    sm->ZombiUfo = tense;
    go->SetActive(true);
    app->RunFrames(1);
    EXPECT_EQ(src->clip, c.tense ? tense : calm) << c.mission;
    // The tense clip also lowers the volume from 0.8 to 0.3; the calm one leaves it as the scene
    // set it.
    EXPECT_FLOAT_EQ(src->volume, c.tense ? 0.3f : 0.8f) << c.mission;
    EXPECT_TRUE(src->isPlaying()) << c.mission;
  }
  // An ObjectRef turns false once its object is destroyed, so it can still be asked after the
  // frame, where a raw pointer would dangle.
  ObjectRef<GameObject> copy = GameObject::Create("SoundManager2");
  copy->AddComponent<SoundManager>();
  SoundManager* first = SoundManager::instance;
  app->RunFrames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(SoundManager::instance, first);
}

}  // namespace
}  // namespace sl::game
