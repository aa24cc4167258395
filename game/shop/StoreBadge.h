#pragma once
// A badge holder on a rifle model: the holder shown or hidden as a whole and one badge model
// per badge id. One sits on the shop's preview model, one on the player.
#include <vector>

#include "engine/core/Component.h"

namespace sl::game {

class StoreBadge : public Component {
  SL_OBJECT(StoreBadge, Component)

 public:
  ObjectRef<GameObject> BadgeParrent;             // the holder
  std::vector<ObjectRef<GameObject>> BadgeItems;  // badge models by badge id
  bool WeaponInGAME = false;                      // marks the player's holder; nothing reads it

  // Hides the holder and every badge model.
  void HideAll();
  // Shows the holder with badge `id` alone; false (nothing shown) when it has no such model.
  bool ShowOnly(int id);
  int itemCount() const { return static_cast<int>(BadgeItems.size()); }
};

}  // namespace sl::game
