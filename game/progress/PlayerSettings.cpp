#include "game/progress/PlayerSettings.h"

#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::game {

namespace {

constexpr float kMinHip = 0.1f, kMaxHip = 2.0f;          // look sensitivity from the hip
constexpr float kMinScope = 0.05f, kMaxScope = 1.0f;     // through the scope
constexpr float kMinOpacity = 0.25f, kMaxOpacity = 2.0f;  // times the controls' own alpha
constexpr int kLowFrameCap = 30, kHighFrameCap = 60;     // [Units: frames per second]
constexpr int kPercent = 100;

// The controls' size factor per step: small, medium, large.
constexpr std::array<float, 3> kButtonScales = {0.85f, 1.0f, 1.2f};

// Easy spreads the soldiers' shots wider, slows their first shot and softens their hits; hard
// the other way round.
constexpr DifficultyScales kEasy{2.0f, 2.0f, 0.6f};
constexpr DifficultyScales kNormal{1.0f, 1.0f, 1.0f};
constexpr DifficultyScales kHard{0.5f, 0.5f, 1.5f};

using K = SettingKind;
constexpr std::array<SettingSpec, kSettingCount> kSpecs = {{
    {Setting::LookHip, "SettingsLookHip", K::Number, PlayerSettings::kDefaultHipSensitivity, kMinHip, kMaxHip},
    {Setting::LookScope, "SettingsLookScope", K::Number, PlayerSettings::kDefaultScopeSensitivity, kMinScope,
     kMaxScope},
    {Setting::InvertLook, "SettingsInvertLook", K::Switch, 0.0f},
    {Setting::LeftHanded, "SettingsLeftHanded", K::Switch, 0.0f},
    {Setting::ButtonSize, "SettingsButtonSize", K::Choice, PlayerSettings::kMediumButtons, 0.0f, 0.0f,
     {PlayerSettings::kSmallButtons, PlayerSettings::kMediumButtons, PlayerSettings::kLargeButtons}, 3},
    {Setting::ButtonOpacity, "SettingsButtonOpacity", K::Number, 1.0f, kMinOpacity, kMaxOpacity},
    {Setting::FrameCap, "SettingsFrameCap", K::Choice, kHighFrameCap, 0.0f, 0.0f, {kLowFrameCap, kHighFrameCap}, 2},
    {Setting::VSync, "SettingsVSync", K::Switch, 0.0f},
    {Setting::Difficulty, "SettingsDifficulty", K::Choice, static_cast<float>(Difficulty::Normal), 0.0f, 0.0f,
     {static_cast<int>(Difficulty::Easy), static_cast<int>(Difficulty::Normal), static_cast<int>(Difficulty::Hard)},
     3},
    {Setting::ReloadCut, "SettingsReloadCut", K::Choice, PlayerSettings::kFullReloadCut, 0.0f, 0.0f,
     {PlayerSettings::kFullReloadCut, PlayerSettings::kGlanceReloadCut}, 2},
    // the switch of the bullet camera keeps the key its first panel gave it
    {Setting::BulletCamera, "ToggleBulletCamera", K::Switch, 1.0f},
    {Setting::AimToggle, "SettingsAimToggle", K::Switch, 0.0f},
}};

// Spec(s) finds a setting by its place in the table.
constexpr bool InOrder() {
  for (int i = 0; i < kSettingCount; ++i)
    if (static_cast<int>(kSpecs[static_cast<size_t>(i)].id) != i) return false;
  return true;
}
static_assert(InOrder(), "the settings table follows the order of Setting");

bool IsChoice(const SettingSpec& spec, int v) {
  for (int i = 0; i < spec.choiceCount; ++i)
    if (spec.choices[static_cast<size_t>(i)] == v) return true;
  return false;
}

// The value as it may be stored: a switch 0 or 1, a listed choice, a finite number in range.
float Checked(const SettingSpec& spec, float value) {
  if (!std::isfinite(value)) return spec.defaultValue;
  switch (spec.kind) {
    case K::Switch: return value != 0.0f ? 1.0f : 0.0f;
    case K::Choice: {
      int v = static_cast<int>(value);
      return static_cast<float>(v) == value && IsChoice(spec, v) ? value : spec.defaultValue;
    }
    case K::Number: return Mathf::Clamp(value, spec.minValue, spec.maxValue);
  }
  return spec.defaultValue;
}

}  // namespace

const SettingSpec& PlayerSettings::Spec(Setting s) { return kSpecs[static_cast<size_t>(s)]; }

float PlayerSettings::Get(Setting s) {
  const SettingSpec& spec = Spec(s);
  if (!PlayerPrefs::HasKey(spec.key)) return spec.defaultValue;
  if (spec.kind == K::Number) return Checked(spec, PlayerPrefs::GetFloat(spec.key, std::numeric_limits<float>::quiet_NaN()));
  constexpr int kUnset = std::numeric_limits<int>::min();
  int v = PlayerPrefs::GetInt(spec.key, kUnset);
  return v == kUnset ? spec.defaultValue : Checked(spec, static_cast<float>(v));
}

void PlayerSettings::Set(Setting s, float value) {
  const SettingSpec& spec = Spec(s);
  float v = Checked(spec, value);
  if (spec.kind == K::Number) PlayerPrefs::SetFloat(spec.key, v);
  else PlayerPrefs::SetInt(spec.key, static_cast<int>(v));
}

void PlayerSettings::ResetAll() {
  for (const SettingSpec& spec : kSpecs) Set(spec.id, spec.defaultValue);
}

float PlayerSettings::ButtonScale() { return kButtonScales[static_cast<size_t>(Choice(Setting::ButtonSize))]; }

DifficultyScales PlayerSettings::Scales(Difficulty d) {
  switch (d) {
    case Difficulty::Easy: return kEasy;
    case Difficulty::Hard: return kHard;
    case Difficulty::Normal: break;
  }
  return kNormal;
}

const char* PlayerSettings::DifficultyName(Difficulty d) {
  switch (d) {
    case Difficulty::Easy: return "Easy";
    case Difficulty::Hard: return "Hard";
    case Difficulty::Normal: break;
  }
  return "Normal";
}

std::string PlayerSettings::NumberText(Setting s, float value) {
  if (s == Setting::ButtonOpacity) return Str(static_cast<int>(std::lround(value * kPercent))) + "%";
  return FormatArgs("{0:F2}", {static_cast<double>(value)});
}

}  // namespace sl::game
