#pragma once
// A shop that dresses the spawned player (the weapon shop, the badge shop), as the level
// controller sees it: it hands the shop the new player and asks for the first refresh.
namespace sl {
class GameObject;
}

namespace sl::game {

class PlayerShop {
 public:
  virtual ~PlayerShop() = default;
  // Takes the spawned player's holder of this shop's models (its StoreModel or StoreBadge).
  virtual void SetPlayer(GameObject* player) = 0;
  // Refreshes the rows and applies the equipped item to the player.
  virtual void Setup() = 0;
};

}  // namespace sl::game
