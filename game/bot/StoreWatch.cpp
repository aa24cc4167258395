/*
 * Finds purchases and gifts by comparing two snapshots of the saved store, the one kept from the
 * last look and one read now. Reset takes the shops' names and the first snapshot; each Look
 * reports the differences and then keeps its own snapshot as the next baseline. The name tables
 * also set how many ids a snapshot covers, so until they are filled no rifle or badge is seen as
 * owned.
 */
#include "game/bot/StoreWatch.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/progress/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/shop/BadgeShop.h"
#include "game/shop/GunsShop.h"
#include "game/shop/PurchasePanel.h"
#include "game/shop/RewardedAds.h"
#include "game/shop/ShopStore.h"

namespace sl::game {

namespace {

template <class Row>
std::vector<std::string> NamesOf(const std::vector<Row>& table) {
  std::vector<std::string> names;
  for (const Row& row : table) names.push_back(row.Name);
  return names;
}

std::vector<std::string> Owned(const std::vector<bool>& held, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  // Indexing names by the ids of held holds because Read makes one entry per name.
  for (size_t id = 0; id < held.size(); ++id)
    if (held[id]) out.push_back(names[id]);
  return out;
}

}  // namespace

void StoreWatch::Reset() {
  if (const GunsShop* guns = FindObjectOfType<GunsShop>(true)) rifleNames_ = NamesOf(guns->_GunList);
  if (const BadgeShop* badges = FindObjectOfType<BadgeShop>(true)) badgeNames_ = NamesOf(badges->_BadgeList);
  // Must come after the names, since Read asks about one id per name. What is owned already goes
  // into the baseline and is not reported as bought.
  last_ = Read();
}

StoreWatch::Held StoreWatch::Read() const {
  Held h;
  for (size_t id = 0; id < rifleNames_.size(); ++id) h.rifles.push_back(ShopStore::WeaponOwned(static_cast<int>(id)));
  for (size_t id = 0; id < badgeNames_.size(); ++id) h.badges.push_back(ShopStore::BadgeOwned(static_cast<int>(id)));
  h.grenades = GameManager::Grenade();
  h.healthKits = GameManager::Health();
  h.firstRewardDue = PurchasePanel::FirstTime();
  h.giftsClaimed = RewardedAds::LeftGift();
  h.cash = PlayerData::Cash();
  return h;
}

void StoreWatch::Look(std::vector<std::string>& bought, Gifts& given) {
  Held now = Read();
  if (last_.firstRewardDue && !now.firstRewardDue) {
    given.names.emplace_back("first-start reward");
    given.cash += PurchasePanel::kCash;
    given.gold += PurchasePanel::kGold;
  }
  if (now.giftsClaimed > last_.giftsClaimed) {
    // A gift pays alone in its frame; the first-start reward's cash is not part of it.
    const int firstCash = last_.firstRewardDue && !now.firstRewardDue ? PurchasePanel::kCash : 0;
    // One name per gift, but the cash is the whole rise: a gift count from 2 to 4 with cash from
    // 500 to 900 adds two names and 400.
    for (int k = last_.giftsClaimed; k < now.giftsClaimed; ++k) given.names.emplace_back("cash gift");
    given.cash += now.cash - last_.cash - firstCash;
  }
  for (size_t id = 0; id < now.rifles.size() && id < last_.rifles.size(); ++id)
    if (now.rifles[id] && !last_.rifles[id]) bought.push_back(rifleNames_[id]);
  for (size_t id = 0; id < now.badges.size() && id < last_.badges.size(); ++id)
    if (now.badges[id] && !last_.badges[id]) bought.push_back("badge " + badgeNames_[id]);
  // Only a rise counts: grenades going from 2 to 5 add three entries, from 5 to 4 none.
  for (int k = last_.grenades; k < now.grenades; ++k) bought.emplace_back("grenade");
  for (int k = last_.healthKits; k < now.healthKits; ++k) bought.emplace_back("health kit");
  last_ = std::move(now);
}

std::vector<std::string> StoreWatch::RiflesOwned() const { return Owned(Read().rifles, rifleNames_); }

std::vector<std::string> StoreWatch::BadgesOwned() const { return Owned(Read().badges, badgeNames_); }

std::string StoreWatch::RifleName(int id) const {
  if (id >= 0 && id < static_cast<int>(rifleNames_.size())) return rifleNames_[static_cast<size_t>(id)];
  return "rifle " + Str(id);
}

}  // namespace sl::game
