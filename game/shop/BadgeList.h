#pragma once
// One badge of the badge shop's table (scene data, in id order). A badge's id is also the index
// of its model in every badge holder (StoreBadge).
#include <string>

namespace sl::game {

struct BadgeList {
  int ID = 0;        // equals the record's position in the table
  std::string Name;  // display name
  std::string Icon;  // row icon (a sprite path)
  int Price = 0;     // [Units: gold]
  int Status = 0;    // kept with the record; ownership lives in the saved store
};

// Registers the record for content.
void RegisterBadgeList();

}  // namespace sl::game
