#pragma once
// What the saved store says the player holds — rifles and badges owned, grenades and health kits
// — looked at again and again to tell what was bought in between, by name: the rifle's or the
// badge's name from the shop tables of the scene, "grenade", "health kit". The names of the last
// tables seen are kept, so the holdings read after the scene has gone.
#include <string>
#include <vector>

namespace sl::game {

class StoreWatch {
 public:
  // Takes the names from the scene's shops, if it has them, and the store as it is now.
  void Reset();
  // Appends what was added since the last look to `bought`.
  void Look(std::vector<std::string>& bought);
  // The names of the rifles and badges owned now, in table order.
  std::vector<std::string> RiflesOwned() const;
  std::vector<std::string> BadgesOwned() const;
  // The name of rifle `id`; "rifle <id>" when no table has told it.
  std::string RifleName(int id) const;

 private:
  struct Held {
    std::vector<bool> rifles, badges;
    int grenades = 0, healthKits = 0;
  };
  Held Read() const;

  std::vector<std::string> rifleNames_, badgeNames_;  // by id
  Held last_;
};

}  // namespace sl::game
