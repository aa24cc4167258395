// The player's settings: their defaults, that each survives a restart, that unreadable values
// read safely, and that the ones the engine keeps reach it by the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/GameFixture.h"
#include "engine/input/TouchControls.h"
#include "engine/services/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/SettingsApplier.h"

namespace sl::game {
namespace {

using PlayerSettingsTest = test::GameFixture;

// A setting with the value expected from it. Switches and choices are held as floats too: 1 for
// on, or the position of the choice.
struct Value {
  Setting setting;
  float value;
};

TEST_F(PlayerSettingsTest, AnEmptyStoreReadsTheGamesOwnValues) {
  const Value cases[] = {
      {Setting::LookHip, 0.7f},      {Setting::LookScope, 0.3f},    {Setting::InvertLook, 0.0f},
      {Setting::LeftHanded, 0.0f},   {Setting::ButtonSize, 1.0f},   {Setting::ButtonOpacity, 1.0f},
      {Setting::FrameCap, 60.0f},    {Setting::VSync, 0.0f},        {Setting::Difficulty, 1.0f},
      {Setting::ReloadCut, 0.0f},    {Setting::BulletCamera, 1.0f}, {Setting::AimToggle, 0.0f},
  };
  for (const Value& c : cases) {
    // Names the setting's key in a failure, as the loop gives no other hint of which entry went
    // wrong.
    SCOPED_TRACE(PlayerSettings::Info(c.setting).key);
    EXPECT_EQ(PlayerSettings::Get(c.setting), c.value);
  }
  // Normal leaves the soldiers exactly as they are.
  DifficultyScales normal = PlayerSettings::CurrentScales();
  EXPECT_EQ(normal.aimError, 1.0f);
  EXPECT_EQ(normal.reactionTime, 1.0f);
  EXPECT_EQ(normal.damage, 1.0f);
  // The stored button size is a step, not a factor: step 1 gives a scale of 1.0, and step 0 gives
  // 0.85 in the layout test.
  EXPECT_EQ(PlayerSettings::ButtonScale(), 1.0f);
}

// Each value here differs from the default in the test above, so a setting lost in the restart
// cannot pass by falling back to it.
TEST_F(PlayerSettingsTest, EachSurvivesARestart) {
  const Value cases[] = {
      {Setting::LookHip, 1.25f},     {Setting::LookScope, 0.12f},   {Setting::InvertLook, 1.0f},
      {Setting::LeftHanded, 1.0f},   {Setting::ButtonSize, 2.0f},   {Setting::ButtonOpacity, 0.5f},
      {Setting::FrameCap, 30.0f},    {Setting::VSync, 1.0f},        {Setting::Difficulty, 2.0f},
      {Setting::ReloadCut, 1.0f},    {Setting::BulletCamera, 0.0f}, {Setting::AimToggle, 1.0f},
  };
  for (const Value& c : cases) PlayerSettings::Set(c.setting, c.value);
  app->RunFrames(1);
  Relaunch();
  for (const Value& c : cases) {
    SCOPED_TRACE(PlayerSettings::Info(c.setting).key);
    EXPECT_EQ(PlayerSettings::Get(c.setting), c.value);
  }
  EXPECT_EQ(PlayerSettings::GetDifficulty(), Difficulty::Hard);
  EXPECT_TRUE(PlayerSettings::GlanceReloadCut());
}

TEST_F(PlayerSettingsTest, KeysAreTheirOwnAndTheBulletCameraKeepsItsSwitchsKey) {
  PlayerSettings::Set(Setting::BulletCamera, 0.0f);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("ToggleBulletCamera", -1), 0);
  PlayerSettings::Set(Setting::Difficulty, 0.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("SettingsDifficulty", -1), 0);
  // Compares each pair once, by text and not by address. Two settings with the same key would
  // overwrite each other.
  for (int i = 0; i < kSettingCount; ++i)
    for (int j = i + 1; j < kSettingCount; ++j)
      EXPECT_STRNE(PlayerSettings::Info(static_cast<Setting>(i)).key, PlayerSettings::Info(static_cast<Setting>(j)).key);
}

// One unreadable entry: the kind decides which type is written to the store, number is what goes
// in, and reads is what the setting must return. For Text the number is ignored.
struct Stored {
  const char* what;
  Setting setting;
  enum { Int, Float, Text } kind;
  float number;
  float reads;
};

// A number beyond a sliding range goes to the nearest limit, so 400 reads as 2 and -1 as 0.05.
// NaN, a value of the wrong type or a choice not on offer gives the default, so a frame cap of 144
// reads as 60. A switch stored as 2 reads as on.
TEST_F(PlayerSettingsTest, UnreadableValuesReadAsTheDefaultOrTheNearestLimit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Stored cases[] = {
      {"a sensitivity far too high", Setting::LookHip, Stored::Float, 400.0f, 2.0f},
      {"a sensitivity below zero", Setting::LookScope, Stored::Float, -1.0f, 0.05f},
      {"a sensitivity that is not a number", Setting::LookHip, Stored::Float, nan, 0.7f},
      {"a sensitivity stored as an int", Setting::LookHip, Stored::Int, 1.0f, 0.7f},
      {"a sensitivity stored as text", Setting::LookScope, Stored::Text, 0.0f, 0.3f},
      {"an opacity of nothing", Setting::ButtonOpacity, Stored::Float, 0.0f, 0.25f},
      {"a frame cap not offered", Setting::FrameCap, Stored::Int, 144.0f, 60.0f},
      {"a difficulty not offered", Setting::Difficulty, Stored::Int, 7.0f, 1.0f},
      {"a negative button size", Setting::ButtonSize, Stored::Int, -1.0f, 1.0f},
      {"a switch stored as 2", Setting::InvertLook, Stored::Int, 2.0f, 1.0f},
      {"a switch stored as a float", Setting::VSync, Stored::Float, 1.0f, 0.0f},
  };
  for (const Stored& c : cases) {
    SCOPED_TRACE(c.what);
    const char* key = PlayerSettings::Info(c.setting).key;
    // The type matters as much as the value: an int 1 under a sensitivity key is not taken as 1.0
    // but gives the default.
    if (c.kind == Stored::Int) PlayerPrefs::SetInt(key, static_cast<int>(c.number));
    else if (c.kind == Stored::Float) PlayerPrefs::SetFloat(key, c.number);
    else PlayerPrefs::SetString(key, "fast");
    EXPECT_EQ(PlayerSettings::Get(c.setting), c.reads);
    // Several cases use the same setting, so the key is removed before the next one writes it with
    // another type.
    PlayerPrefs::DeleteKey(key);
  }
  // Writing checks the same way.
  PlayerSettings::Set(Setting::FrameCap, 45.0f);
  // Read straight from the store, which shows that 45 was corrected on writing and not merely on
  // reading.
  EXPECT_EQ(PlayerPrefs::GetInt("SettingsFrameCap", 0), 60);
  PlayerSettings::Set(Setting::LookHip, nan);
  EXPECT_EQ(PlayerSettings::HipSensitivity(), 0.7f);
}

// Parsing is stricter than reading the store: a stored sensitivity of 400 is limited to 2, but
// "look-hip=9" is refused with a message giving the range. Choices are accepted by name and
// switches as on or as a number.
TEST_F(PlayerSettingsTest, TheCommandLineNamesSettingsAndTheirValues) {
  const struct {
    const char* text;
    bool ok;
    Setting setting;
    float value;
    const char* error;
  } cases[] = {
      {"difficulty=hard", true, Setting::Difficulty, 2.0f, ""},
      {"left-handed=on", true, Setting::LeftHanded, 1.0f, ""},
      {"vsync=0", true, Setting::VSync, 0.0f, ""},
      {"frame-cap=30", true, Setting::FrameCap, 30.0f, ""},
      {"look-scope=0.5", true, Setting::LookScope, 0.5f, ""},
      {"difficulty=brutal", false, Setting::Difficulty, 0.0f, "takes easy, normal or hard"},
      {"frame-cap=45", false, Setting::FrameCap, 0.0f, "takes 30 or 60"},
      {"look-hip=9", false, Setting::LookHip, 0.0f, "from 0.1 to 2"},
      {"look-hip=nan", false, Setting::LookHip, 0.0f, "from 0.1 to 2"},
      {"look-hip=", false, Setting::LookHip, 0.0f, "from 0.1 to 2"},
      {"invert-look=yes", false, Setting::InvertLook, 0.0f, "takes on or off"},
      {"speed=1", false, Setting::LookHip, 0.0f, "no setting is called \"speed\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The starting values are ones no successful case expects, so a parse that reports success
    // without filling them in fails.
    Setting s = Setting::LookHip;
    float v = -1.0f;
    std::string error;
    ASSERT_EQ(PlayerSettings::Parse(c.text, s, v, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(s, c.setting);
      EXPECT_EQ(v, c.value);
    } else {
      // Only part of the message is compared, so the wording around it may change.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// Settings are only stored by Set; the applier carries them to the touch layout and the device on
// the following frame.
TEST_F(PlayerSettingsTest, TheEngineGetsTheLayoutAndPacingByTheNextFrame) {
  SettingsApplier::Install(*app);
  EXPECT_EQ(TouchControls::layout(), TouchLayout{});
  EXPECT_EQ(Device::Get().targetFrameRate(), 60);
  EXPECT_EQ(Device::Get().vSyncCount(), 0);

  PlayerSettings::Set(Setting::LeftHanded, 1.0f);
  PlayerSettings::Set(Setting::ButtonSize, 0.0f);
  PlayerSettings::Set(Setting::ButtonOpacity, 0.5f);
  PlayerSettings::Set(Setting::FrameCap, 30.0f);
  PlayerSettings::Set(Setting::VSync, 1.0f);
  app->RunFrames(1);
  TouchLayout layout = TouchControls::layout();
  EXPECT_TRUE(layout.leftHanded);
  // Step 0 of the button size arrives as its scale, while the opacity passes through unchanged.
  EXPECT_FLOAT_EQ(layout.buttonScale, 0.85f);
  EXPECT_FLOAT_EQ(layout.opacity, 0.5f);
  EXPECT_EQ(Device::Get().targetFrameRate(), 30);
  EXPECT_EQ(Device::Get().vSyncCount(), 1);

  // Someone else setting the pacing (the ad controller asks for 60 without sync) is put back.
  Device::Get().SetTargetFrameRate(60);
  Device::Get().SetVSyncCount(0);
  // No setting has changed since the last frame, so the applier must compare with the device
  // itself; watching only for changed settings would leave 60 in place.
  app->RunFrames(1);
  EXPECT_EQ(Device::Get().targetFrameRate(), 30);
  EXPECT_EQ(Device::Get().vSyncCount(), 1);
}

}  // namespace
}  // namespace sl::game
