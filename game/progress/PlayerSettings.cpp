/*
 * Turns a fixed table of setting descriptions into checked reads and writes of the saved store.
 * Get and Set find the row of a setting, and its kind decides whether the key holds a float or an
 * int and how the value is checked. Between these functions a value travels as a float, whatever
 * its kind. Parse only fills its outputs; storing the result is left to the caller through Set.
 */
#include "game/progress/PlayerSettings.h"

#include <cmath>
#include <cstdlib>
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
constexpr DifficultyScales kEasy{1.6f, 1.5f, 0.7f};
constexpr DifficultyScales kNormal{1.0f, 1.0f, 1.0f};
// The order is aimError, reactionTime, damage: a hit of 10 becomes 14 on hard and 7 on easy.
constexpr DifficultyScales kHard{0.6f, 0.6f, 1.4f};

using K = SettingKind;
// A choice's default is its stored value, not its position, so frame-cap has 60 and not 1. The two
// zeros in the choice rows only fill the range fields, which are not used for that kind here.
// Values and names are paired by index, and the count after them must match.
constexpr std::array<SettingInfo, kSettingCount> kSettings = {{
    {Setting::LookHip, "look-hip", "SettingsLookHip", K::Number, PlayerSettings::kDefaultHipSensitivity, kMinHip,
     kMaxHip},
    {Setting::LookScope, "look-scope", "SettingsLookScope", K::Number, PlayerSettings::kDefaultScopeSensitivity,
     kMinScope, kMaxScope},
    {Setting::InvertLook, "invert-look", "SettingsInvertLook", K::Switch, 0.0f},
    {Setting::LeftHanded, "left-handed", "SettingsLeftHanded", K::Switch, 0.0f},
    {Setting::ButtonSize, "button-size", "SettingsButtonSize", K::Choice, PlayerSettings::kMediumButtons, 0.0f, 0.0f,
     {PlayerSettings::kSmallButtons, PlayerSettings::kMediumButtons, PlayerSettings::kLargeButtons},
     {"small", "medium", "large"}, 3},
    {Setting::ButtonOpacity, "button-opacity", "SettingsButtonOpacity", K::Number, 1.0f, kMinOpacity, kMaxOpacity},
    {Setting::FrameCap, "frame-cap", "SettingsFrameCap", K::Choice, kHighFrameCap, 0.0f, 0.0f,
     {kLowFrameCap, kHighFrameCap}, {"30", "60"}, 2},
    {Setting::VSync, "vsync", "SettingsVSync", K::Switch, 0.0f},
    {Setting::Difficulty, "difficulty", "SettingsDifficulty", K::Choice, static_cast<float>(Difficulty::Normal), 0.0f,
     0.0f,
     {static_cast<int>(Difficulty::Easy), static_cast<int>(Difficulty::Normal), static_cast<int>(Difficulty::Hard)},
     {"easy", "normal", "hard"}, 3},
    {Setting::ReloadCut, "reload-cut", "SettingsReloadCut", K::Choice, PlayerSettings::kFullReloadCut, 0.0f, 0.0f,
     {PlayerSettings::kFullReloadCut, PlayerSettings::kGlanceReloadCut}, {"full", "glance"}, 2},
    // the switch of the bullet camera keeps the key its first panel gave it
    {Setting::BulletCamera, "bullet-camera", "ToggleBulletCamera", K::Switch, 1.0f},
    {Setting::AimToggle, "aim-toggle", "SettingsAimToggle", K::Switch, 0.0f},
}};

// Info(s) finds a setting by its place in the table.
constexpr bool InOrder() {
  // A swapped row stops the build, and so does a missing one: with 11 rows for a count of 12 the
  // last entry is zero-filled, its id is 0 and not 11.
  for (int i = 0; i < kSettingCount; ++i)
    if (static_cast<int>(kSettings[static_cast<size_t>(i)].id) != i) return false;
  return true;
}
static_assert(InOrder(), "the settings table follows the order of Setting");

bool IsChoice(const SettingInfo& info, int v) {
  // Stops at choiceCount because unused slots hold 0; without that limit 0 would pass as a frame
  // cap.
  for (int i = 0; i < info.choiceCount; ++i)
    if (info.choices[static_cast<size_t>(i)] == v) return true;
  return false;
}

// The value as it may be stored: a switch 0 or 1, a listed choice, a finite number in range.
float Checked(const SettingInfo& info, float value) {
  // Comes before the switch because converting NaN or infinity to int is undefined, and NaN has no
  // place in a range.
  if (!std::isfinite(value)) return info.defaultValue;
  switch (info.kind) {
    case K::Switch: return value != 0.0f ? 1.0f : 0.0f;
    case K::Choice: {
      int v = static_cast<int>(value);
      // Converting back and comparing refuses fractions: 30.5 becomes 30, which differs, so the
      // frame cap falls back to 60 instead of being rounded.
      return static_cast<float>(v) == value && IsChoice(info, v) ? value : info.defaultValue;
    }
    // A number out of range goes to the nearest limit, not to the default: 5 for look-hip becomes
    // 2.
    case K::Number: return Mathf::Clamp(value, info.minValue, info.maxValue);
  }
  return info.defaultValue;
}

}  // namespace

// The index is not checked, so s must be one of the enumerators.
const SettingInfo& PlayerSettings::Info(Setting s) { return kSettings[static_cast<size_t>(s)]; }

float PlayerSettings::Get(Setting s) {
  const SettingInfo& info = Info(s);
  if (!PlayerPrefs::HasKey(info.key)) return info.defaultValue;
  // NaN as the default marks a key that holds another kind of value; Checked then turns it into
  // the setting's default.
  if (info.kind == K::Number) return Checked(info, PlayerPrefs::GetFloat(info.key, std::numeric_limits<float>::quiet_NaN()));
  // No switch or choice is stored as this value, so getting it back means the key holds no int.
  // Passed on to Checked, it would turn a switch on, being non-zero.
  constexpr int kUnset = std::numeric_limits<int>::min();
  int v = PlayerPrefs::GetInt(info.key, kUnset);
  return v == kUnset ? info.defaultValue : Checked(info, static_cast<float>(v));
}

void PlayerSettings::Set(Setting s, float value) {
  const SettingInfo& info = Info(s);
  float v = Checked(info, value);
  // The stored type must match the one Get asks for, or the value would read back as the default.
  // The cast to int loses nothing, since a checked switch or choice is a whole number.
  if (info.kind == K::Number) PlayerPrefs::SetFloat(info.key, v);
  else PlayerPrefs::SetInt(info.key, static_cast<int>(v));
}

void PlayerSettings::ResetAll() {
  // Writes the defaults instead of removing the keys, so a later change of a default in the table
  // does not reach a store that was reset.
  for (const SettingInfo& info : kSettings) Set(info.id, info.defaultValue);
}

// The setting is filled in as soon as the name is known, even if the value is then refused; value
// is written only on success and error only on failure.
bool PlayerSettings::Parse(const std::string& assignment, Setting& setting, float& value, std::string& error) {
  const size_t eq = assignment.find('=');
  // Without '=' the whole text is the name. The npos case needs its own branch because npos + 1
  // wraps to 0 and would take the whole text as the value too.
  const std::string name = assignment.substr(0, eq), text = eq == std::string::npos ? "" : assignment.substr(eq + 1);
  const SettingInfo* info = nullptr;
  for (const SettingInfo& s : kSettings)
    if (name == s.name) info = &s;
  if (!info) {
    error = "no setting is called \"" + name + "\"";
    return false;
  }
  setting = info->id;
  switch (info->kind) {
    case K::Switch:
      if (text == "on" || text == "1") value = 1.0f;
      else if (text == "off" || text == "0") value = 0.0f;
      else break;
      return true;
    case K::Choice:
      for (int i = 0; i < info->choiceCount; ++i)
        if (text == info->choiceNames[static_cast<size_t>(i)]) {
          value = static_cast<float>(info->choices[static_cast<size_t>(i)]);
          return true;
        }
      break;
    case K::Number: {
      char* end = nullptr;
      const float v = std::strtof(text.c_str(), &end);
      // The end check refuses "0.5x", and NaN fails both comparisons. Unlike Set, which clamps,
      // this refuses a number out of range, so look-hip=5 is an error.
      if (!text.empty() && end && *end == '\0' && v >= info->minValue && v <= info->maxValue) {
        value = v;
        return true;
      }
      error = std::string(info->name) + " takes a number from " + Str(info->minValue) + " to " + Str(info->maxValue) +
              ", not \"" + text + "\"";
      return false;
    }
  }
  // A switch has no choices, so the loop adds nothing to it. Three choices read "small, medium or
  // large", two read "30 or 60".
  std::string offered = info->kind == K::Switch ? "on or off" : "";
  for (int i = 0; i < info->choiceCount; ++i)
    offered += (i ? (i + 1 == info->choiceCount ? " or " : ", ") : "") + std::string(info->choiceNames[static_cast<size_t>(i)]);
  error = std::string(info->name) + " takes " + offered + ", not \"" + text + "\"";
  return false;
}

// The stored choice is used as the index, so the factors must follow the values of kSmallButtons
// to kLargeButtons; Get returns only listed choices, which keeps it within the array.
float PlayerSettings::ButtonScale() { return kButtonScales[static_cast<size_t>(Choice(Setting::ButtonSize))]; }

DifficultyScales PlayerSettings::Scales(Difficulty d) {
  switch (d) {
    case Difficulty::Easy: return kEasy;
    case Difficulty::Hard: return kHard;
    case Difficulty::Normal: break;
  }
  // Also reached by a value outside the enum, which thus leaves the soldiers' stats unchanged.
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
  // Rounds to the nearest percent: 0.256 shows as 26%, where a plain cast would give 25%.
  if (s == Setting::ButtonOpacity) return Str(static_cast<int>(std::lround(value * kPercent))) + "%";
  return FormatArgs("{0:F2}", {static_cast<double>(value)});
}

}  // namespace sl::game
