#include "game/shop/RegisterShopTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/core/Reflection.h"
#include "game/shop/StoreBadge.h"
#include "game/shop/StoreModel.h"

namespace sl::game {

void RegisterShopTypes() {
  ContentFieldKinds::RegisterObjectType<StoreModel>();
  ContentFieldKinds::RegisterObjectType<StoreBadge>();
}

}  // namespace sl::game
