/*
 * Maps rifle and badge state to saved integer keys, with no cached copy. Owned and equipped are
 * separate keys, and the setters do not check one against the other.
 */
#include "game/shop/ShopStore.h"

#include <string>

#include "engine/storage/PlayerPrefs.h"

namespace sl::game {

namespace {

constexpr int kOwned = 1;

// Id 7 gives "_Status7" here and "_Status_badge7" below, so a rifle and a badge with the same id
// do not clash.
std::string WeaponKey(int id) { return "_Status" + std::to_string(id); }
std::string BadgeKey(int id) { return "_Status_badge" + std::to_string(id); }

}  // namespace

bool ShopStore::WeaponOwned(int id) { return PlayerPrefs::GetInt(WeaponKey(id), 0) == kOwned; }
void ShopStore::SetWeaponOwned(int id) { PlayerPrefs::SetInt(WeaponKey(id), kOwned); }
int ShopStore::EquippedWeapon() { return PlayerPrefs::GetInt("_Eguipped", 0); }
void ShopStore::SetEquippedWeapon(int id) { PlayerPrefs::SetInt("_Eguipped", id); }
bool ShopStore::BadgeOwned(int id) { return PlayerPrefs::GetInt(BadgeKey(id), 0) == kOwned; }
void ShopStore::SetBadgeOwned(int id) { PlayerPrefs::SetInt(BadgeKey(id), kOwned); }
// A missing key reads as 0, which is below kNoBadge and therefore means badge 0 rather than none.
int ShopStore::EquippedBadge() { return PlayerPrefs::GetInt("_Eguipped_badge", 0); }
void ShopStore::SetEquippedBadge(int id) { PlayerPrefs::SetInt("_Eguipped_badge", id); }

}  // namespace sl::game
