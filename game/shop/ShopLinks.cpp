#include "game/shop/ShopLinks.h"

#include "game/weapon/NamedAccess.h"

namespace sl::game {

void ShopLinks::RedrawBalances() { NamedAccess::Call(NamedAccess::FindInScene("LevelController_Korvid"), "UpdateUi"); }

}  // namespace sl::game
