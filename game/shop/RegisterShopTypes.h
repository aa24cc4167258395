#pragma once
// The shop room's content types.

namespace sl::game {

void RegisterShopTypes();

}  // namespace sl::game
