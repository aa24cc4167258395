/*
 * Switches badge models on a rifle so that at most one shows, together with its holder.
 */
#include "game/shop/StoreBadge.h"

#include "engine/core/GameObject.h"

namespace sl::game {

void StoreBadge::Reflect(TypeBuilder<StoreBadge>& t) {
  t.Field("BadgeParrent", &StoreBadge::BadgeParrent)
      .Field("BadgeItems", &StoreBadge::BadgeItems)
      .Field("WeaponInGAME", &StoreBadge::WeaponInGAME);
}

void StoreBadge::HideAll() {
  if (GameObject* holder = BadgeParrent.get()) holder->SetActive(false);
  for (const auto& item : BadgeItems)
    if (GameObject* go = item.get()) go->SetActive(false);
}

bool StoreBadge::ShowOnly(int id) {
  // Hiding first means a bad id leaves no earlier badge visible.
  HideAll();
  // The range is tested before the element is read, and an empty slot counts as a missing model.
  if (id < 0 || id >= itemCount() || !BadgeItems[static_cast<size_t>(id)]) return false;
  if (GameObject* holder = BadgeParrent.get()) holder->SetActive(true);
  BadgeItems[static_cast<size_t>(id)]->SetActive(true);
  return true;
}

}  // namespace sl::game
