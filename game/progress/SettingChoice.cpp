/*
 * Translates between a row position and the float kept in PlayerSettings. Choose maps an index to
 * its value and chosen searches the same mapping backwards, so both must keep going through
 * OptionValue. A tap recolours nothing itself: Update polls the store and repaints when the index
 * differs from painted_.
 */
#include "game/progress/SettingChoice.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sl::game {

namespace {
// The stored values a setting's options stand for: a choice's, or a switch's off and on.
int OptionCount(const SettingInfo& info) { return info.kind == SettingKind::Switch ? 2 : info.choiceCount; }
// A switch's index is its own value (0 or 1). A choice reads its array unchecked, so callers keep
// index below OptionCount.
float OptionValue(const SettingInfo& info, int index) {
  return info.kind == SettingKind::Switch ? static_cast<float>(index)
                                          : static_cast<float>(info.choices[static_cast<size_t>(index)]);
}
}  // namespace

void SettingChoice::Reflect(TypeBuilder<SettingChoice>& t) {
  t.Enum("setting", &SettingChoice::setting, SL_SETTING_NAMES)
      .Field("options", &SettingChoice::options)
      .Field("labels", &SettingChoice::labels)
      .Field("chosenColor", &SettingChoice::chosenColor)
      .Field("otherColor", &SettingChoice::otherColor)
      .Field("chosenLabel", &SettingChoice::chosenLabel)
      .Field("otherLabel", &SettingChoice::otherLabel)
      .Method("Choose", &SettingChoice::Choose);
}

void SettingChoice::Choose(int index) {
  const SettingInfo& info = PlayerSettings::Info(setting);
  if (index < 0 || index >= OptionCount(info)) return;
  PlayerSettings::Set(setting, OptionValue(info, index));
}

int SettingChoice::chosen() const {
  const SettingInfo& info = PlayerSettings::Info(setting);
  const float value = PlayerSettings::Get(setting);
  // With choices 30 and 60, a saved 60 matches at i = 1. A value equal to no option gives -1, and
  // Paint then leaves every option in the other colour.
  for (int i = 0; i < OptionCount(info); ++i)
    if (OptionValue(info, i) == value) return i;
  return -1;
}

// Paints unconditionally, because painted_ starts at -1, which is also the answer for no match;
// Update alone would then never colour the row.
void SettingChoice::Start() { Paint(chosen()); }

void SettingChoice::Update() {
  const int now = chosen();
  if (now != painted_) Paint(now);
}

void SettingChoice::Paint(int index) {
  for (size_t i = 0; i < options.size(); ++i)
    if (Image* o = options[i].get()) o->color = static_cast<int>(i) == index ? chosenColor : otherColor;
  for (size_t i = 0; i < labels.size(); ++i)
    if (Text* l = labels[i].get()) l->color = static_cast<int>(i) == index ? chosenLabel : otherLabel;
  painted_ = index;
}

}  // namespace sl::game
