/*
 * Shows one page and hides the others, colouring the tabs to match. All paths lead through
 * ShowSection, which stores the index in section; OnEnable passes it back, so a reopened panel
 * returns to the same page.
 */
#include "game/progress/SettingsPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sl::game {

void SettingsPanel::Reflect(TypeBuilder<SettingsPanel>& t) {
  t.Field("sections", &SettingsPanel::sections)
      .Field("tabs", &SettingsPanel::tabs)
      .Field("tabLabels", &SettingsPanel::tabLabels)
      .Field("tabOnColor", &SettingsPanel::tabOnColor)
      .Field("tabOffColor", &SettingsPanel::tabOffColor)
      .Field("labelOnColor", &SettingsPanel::labelOnColor)
      .Field("labelOffColor", &SettingsPanel::labelOffColor)
      .Field("section", &SettingsPanel::section)
      .Method("ShowSection", &SettingsPanel::ShowSection);
}

void SettingsPanel::OnEnable() { ShowSection(section); }

void SettingsPanel::Start() { ShowSection(section); }

void SettingsPanel::ShowSection(int index) {
  // A rejected index leaves section and the visible page as they were. With no sections at all,
  // every index is rejected.
  if (index < 0 || index >= static_cast<int>(sections.size())) return;
  section = index;
  for (size_t i = 0; i < sections.size(); ++i) {
    const bool shown = static_cast<int>(i) == index;
    if (GameObject* s = sections[i].get()) s->SetActive(shown);
    // Tabs and labels are matched to pages by position, and either list may be shorter than
    // sections.
    if (i < tabs.size())
      if (Image* tab = tabs[i].get()) tab->color = shown ? tabOnColor : tabOffColor;
    if (i < tabLabels.size())
      if (Text* label = tabLabels[i].get()) label->color = shown ? labelOnColor : labelOffColor;
  }
}

}  // namespace sl::game
