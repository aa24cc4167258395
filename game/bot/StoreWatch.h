#pragma once
// What the saved store says the player holds — rifles and badges owned, grenades and health kits
// — looked at again and again to tell what was bought in between, by name: the rifle's or the
// badge's name from the shop tables of the scene, "grenade", "health kit"; and what was given:
// "first-start reward" when its flag clears, "cash gift" when the gift count grows, each with
// what it paid (the first-start reward's amounts, a gift's cash by the balance's rise at the look
// that sees it, so the looks come once a frame). The names of the last tables seen are kept, so
// the holdings read after the scene has gone.
#include <string>
#include <vector>

namespace sl::game {

class StoreWatch {
 public:
  struct Gifts {
    std::vector<std::string> names;  // in order
    int cash = 0, gold = 0;          // what they paid in all [Units: cash, gold]
  };

  // Takes the names from the scene's shops, if it has them, and the store as it is now.
  void Reset();
  // Appends what was bought since the last look to `bought` and what was given to `given`.
  void Look(std::vector<std::string>& bought, Gifts& given);
  // The names of the rifles and badges owned now, in table order.
  std::vector<std::string> RiflesOwned() const;
  std::vector<std::string> BadgesOwned() const;
  // The name of rifle `id`; "rifle <id>" when no table has told it.
  std::string RifleName(int id) const;

 private:
  struct Held {
    std::vector<bool> rifles, badges;
    int grenades = 0, healthKits = 0;
    bool firstRewardDue = true;
    int giftsClaimed = 0;
    int cash = 0;
  };
  Held Read() const;

  std::vector<std::string> rifleNames_, badgeNames_;  // by id
  Held last_;
};

}  // namespace sl::game
