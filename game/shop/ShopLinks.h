#pragma once
// The shop's calls into the mission room, kept in one place.
namespace sl::game {

class ShopLinks {
 public:
  // Redraws the gold and cash labels of the level's HUD; nothing without a level controller.
  static void RedrawBalances();
};

}  // namespace sl::game
