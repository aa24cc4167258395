/*
 * Forwards balance redraws to the level controller, which is looked up anew on each call.
 */
#include "game/shop/ShopLinks.h"

#include "game/links/GameController.h"
#include "game/weapon/LevelControl.h"

namespace sl::game {

void ShopLinks::RedrawBalances() {
  if (LevelControl* level = GameController::Get<LevelControl>()) level->UpdateUi();
}

}  // namespace sl::game
