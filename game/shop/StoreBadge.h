#pragma once
// A badge holder on a rifle model: the holder shown or hidden as a whole and one badge model
// per badge id. One sits on the shop's preview model, one on the player. No behaviour of its own.
#include <vector>

#include "engine/core/Component.h"

namespace sl::game {

class StoreBadge : public Component {
  SL_OBJECT(StoreBadge, Component)

 public:
  ObjectRef<GameObject> BadgeParrent;             // the holder
  std::vector<ObjectRef<GameObject>> BadgeItems;  // badge models by badge id
  bool WeaponInGAME = false;                      // marks the player's holder; nothing reads it
};

}  // namespace sl::game
