/*
 * Registers the badge record, so that the shop's table can be filled from content with each field
 * under its struct name.
 */
#include "game/shop/BadgeList.h"

#include "engine/content/RecordInfo.h"

namespace sl::game {

void RegisterBadgeList() {
  RecordInfo::Register<BadgeList>("BadgeList")
      .Field("ID", &BadgeList::ID)
      .Field("Name", &BadgeList::Name)
      .Field("Icon", &BadgeList::Icon)
      .Field("Price", &BadgeList::Price)
      .Field("Status", &BadgeList::Status);
}

}  // namespace sl::game
