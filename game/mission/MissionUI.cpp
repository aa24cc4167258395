/*
 * Describes the HUD and start-panel objective records to the content system, pairing each field
 * name with its member. The strings are the names content uses, so renaming a member does not
 * require changing them, but changing a string breaks existing content.
 */
#include "game/mission/MissionUI.h"

#include "engine/content/RecordInfo.h"
#include "engine/ui/Text.h"

namespace sl::game {

void RegisterMissionUiRecords() {
  RecordInfo::Register<MissionUI>("MissionUI")
      .Field("Name", &MissionUI::Name)
      .Field("MissionUi", &MissionUI::MissionUi)
      .Field("ValueText", &MissionUI::ValueText)
      .Field("count", &MissionUI::count)
      .Field("Enabled", &MissionUI::Enabled)
      .Field("ControlText", &MissionUI::ControlText);
  RecordInfo::Register<MissionUIStart>("MissionUIStart")
      .Field("Name", &MissionUIStart::Name)
      .Field("MissionUi", &MissionUIStart::MissionUi)
      .Field("IdleTextString", &MissionUIStart::IdleTextString)
      .Field("additionalTextString", &MissionUIStart::additionalTextString);
}

}  // namespace sl::game
