#include "game/shop/StoreBadge.h"

#include "engine/core/GameObject.h"

namespace sl::game {

void StoreBadge::Reflect(TypeBuilder<StoreBadge>& t) {
  t.Field("BadgeParrent", &StoreBadge::BadgeParrent)
      .Field("BadgeItems", &StoreBadge::BadgeItems)
      .Field("WeaponInGAME", &StoreBadge::WeaponInGAME);
}

}  // namespace sl::game
