#pragma once
// The shop's saved keys: which rifles and badges are owned and which are equipped. Every read
// goes to the store and every write straight to it, so the shops, the offers and the first-run
// set-up see the same values at once.
//
//   "_Status<id>"        1 = rifle <id> owned (missing reads 0)
//   "_Eguipped"          the equipped rifle's id (missing reads 0)
//   "_Status_badge<id>"  1 = badge <id> owned (missing reads 0)
//   "_Eguipped_badge"    the equipped badge's id; kNoBadge or more means none
namespace sl::game {

class ShopStore {
 public:
  static constexpr int kNoBadge = 50;  // an equipped badge id from here up means no badge

  static bool WeaponOwned(int id);
  static void SetWeaponOwned(int id);
  static int EquippedWeapon();
  static void SetEquippedWeapon(int id);
  static bool BadgeOwned(int id);
  static void SetBadgeOwned(int id);
  static int EquippedBadge();
  static void SetEquippedBadge(int id);
};

}  // namespace sl::game
