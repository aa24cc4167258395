#include "game/shop/RegisterShopTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/core/Reflection.h"
#include "game/links/InterfaceRefKind.h"
#include "game/shop/PlayerShop.h"
#include "game/shop/StoreBadge.h"
#include "game/shop/StoreModel.h"

namespace sl::game {

void RegisterShopTypes() {
  ContentFieldKinds::RegisterObjectType<StoreModel>();
  ContentFieldKinds::RegisterObjectType<StoreBadge>();
  RegisterInterfaceRef<PlayerShop>("shop (a weapon or badge shop)");
}

}  // namespace sl::game
