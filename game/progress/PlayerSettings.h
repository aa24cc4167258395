#pragma once
// The settings a player makes their own: look sensitivity from the hip and through the scope,
// inverted vertical look, the left-handed layout, the touch controls' size and opacity, the
// frame cap and vertical sync, the difficulty, the reload cut of the kill camera, the final
// kill's bullet camera and how the AIM button works. Each lives in the saved store under a key
// of its own (a missing or unreadable value reads as the default), and is read where it is
// used, so a change applies at once; the touch layout and the frame pacing are handed to the
// engine by SettingsApplier.
#include <array>
#include <string>

namespace sl::game {

// Every player setting, as content names them.
enum class Setting {
  LookHip,        // look sensitivity from the hip
  LookScope,      // look sensitivity through the scope, at the rifle's zoom
  InvertLook,     // dragging up looks down
  LeftHanded,     // fire and aim under the left thumb, the look drag on the right
  ButtonSize,     // small, medium or large touch controls
  ButtonOpacity,  // times the controls' own opacity
  FrameCap,       // frames per second at most
  VSync,          // swaps wait for the display
  Difficulty,     // the soldiers' aim, reaction and damage
  ReloadCut,      // the kill camera's reload cut in full or as a quick glance
  BulletCamera,   // the slow-motion bullet camera of the final kill
  AimToggle,      // the AIM button latches on a tap instead of acting while held
};
inline constexpr int kSettingCount = 12;

// The settings by the names content gives them (the Enum field of the panels' controls).
#define SL_SETTING_NAMES                                                                                       \
  {                                                                                                            \
    {"LookHip", ::sl::game::Setting::LookHip}, {"LookScope", ::sl::game::Setting::LookScope},                   \
        {"InvertLook", ::sl::game::Setting::InvertLook}, {"LeftHanded", ::sl::game::Setting::LeftHanded},       \
        {"ButtonSize", ::sl::game::Setting::ButtonSize}, {"ButtonOpacity", ::sl::game::Setting::ButtonOpacity}, \
        {"FrameCap", ::sl::game::Setting::FrameCap}, {"VSync", ::sl::game::Setting::VSync},                     \
        {"Difficulty", ::sl::game::Setting::Difficulty}, {"ReloadCut", ::sl::game::Setting::ReloadCut},         \
        {"BulletCamera", ::sl::game::Setting::BulletCamera}, {"AimToggle", ::sl::game::Setting::AimToggle},     \
  }

// How a setting is chosen: an on/off switch, one of a few stored values, or a number in a range.
enum class SettingKind { Switch, Choice, Number };

struct SettingInfo {
  static constexpr int kMaxChoices = 3;
  Setting id;
  const char* name;       // on the command line: --setting name=value
  const char* key;        // the saved key
  SettingKind kind;
  float defaultValue;     // a switch's 0 or 1, a choice's stored value, a number
  float minValue = 0.0f;  // a number's range
  float maxValue = 1.0f;
  std::array<int, kMaxChoices> choices{};                // a choice's stored values, in the order shown
  std::array<const char*, kMaxChoices> choiceNames{};    // and their names
  int choiceCount = 0;
};

enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };

// What a difficulty does to the soldiers' own stats: factors of their shot spread, their delay
// before the first shot of a burst and the damage of a hit. Normal leaves them as they are.
struct DifficultyScales {
  float aimError = 1.0f;
  float reactionTime = 1.0f;
  float damage = 1.0f;
};

class PlayerSettings {
 public:
  static constexpr float kDefaultHipSensitivity = 0.7f;    // [Units: degrees per axis unit]
  static constexpr float kDefaultScopeSensitivity = 0.3f;  // [Units: degrees per axis unit]
  static constexpr int kSmallButtons = 0, kMediumButtons = 1, kLargeButtons = 2;
  static constexpr int kFullReloadCut = 0, kGlanceReloadCut = 1;

  // The setting's description; every setting has one.
  static const SettingInfo& Info(Setting s);
  // The stored value, checked: a switch reads 0 or 1, a choice one of its values, a number
  // within its range; anything else (missing, another kind, NaN) reads as the default.
  static float Get(Setting s);
  static bool On(Setting s) { return Get(s) != 0.0f; }
  static int Choice(Setting s) { return static_cast<int>(Get(s)); }
  // Stores a value, checked the same way (a value that cannot be stored stores the default).
  static void Set(Setting s, float value);
  // Every setting back to its default.
  static void ResetAll();
  // Reads "name=value": a switch takes on, off, 1 or 0, a choice one of its names, a number
  // one within its range. False, with the reason, for anything else.
  static bool Parse(const std::string& assignment, Setting& setting, float& value, std::string& error);

  static float HipSensitivity() { return Get(Setting::LookHip); }
  static float ScopeSensitivity() { return Get(Setting::LookScope); }
  static bool InvertLook() { return On(Setting::InvertLook); }
  static bool LeftHanded() { return On(Setting::LeftHanded); }
  // The controls' size factor of the chosen step.
  static float ButtonScale();
  static float ButtonOpacity() { return Get(Setting::ButtonOpacity); }
  static int FrameCap() { return Choice(Setting::FrameCap); }
  static bool VSync() { return On(Setting::VSync); }
  static Difficulty GetDifficulty() { return static_cast<Difficulty>(Choice(Setting::Difficulty)); }
  static DifficultyScales Scales(Difficulty d);
  static DifficultyScales CurrentScales() { return Scales(GetDifficulty()); }
  // "Easy", "Normal", "Hard".
  static const char* DifficultyName(Difficulty d);
  static bool GlanceReloadCut() { return Choice(Setting::ReloadCut) == kGlanceReloadCut; }
  static bool BulletCamera() { return On(Setting::BulletCamera); }
  static bool AimToggle() { return On(Setting::AimToggle); }

  // The text a panel shows for a number: a sensitivity with two decimals, the opacity in percent.
  static std::string NumberText(Setting s, float value);
};

}  // namespace sl::game
