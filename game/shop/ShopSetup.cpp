/*
 * Generates or clears the weapon table's numbers on request. Update polls two flags and passes the
 * linked shop to Fill or Zero; both work on the running values kept in this component, so the
 * result of a Fill depends on what earlier runs left there.
 */
#include "game/shop/ShopSetup.h"

#include "engine/core/Random.h"
#include "game/shop/GunsShop.h"

namespace sl::game {

namespace {

constexpr int kPriceStep = 6250;
constexpr int kDamageStep = 2;
constexpr int kMaxMagazine = 12;
constexpr int kUnlockOffset = 3;                 // unlock level = id - 3
constexpr int kFireRateStep[] = {4, 8};          // [4, 8): 4 to 7
constexpr int kZoomStep[] = {6, 10};             // [6, 10): 6 to 9

}  // namespace

void ShopSetup::Reflect(TypeBuilder<ShopSetup>& t) {
  t.Field("Change", &ShopSetup::Change)
      .Field("Clear", &ShopSetup::Clear)
      .Field("_gunShop", &ShopSetup::_gunShop)
      .Field("Price", &ShopSetup::Price)
      .Field("Damage", &ShopSetup::Damage)
      .Field("Magazine", &ShopSetup::Magazine)
      .Field("FireRate", &ShopSetup::FireRate)
      .Field("ZoomInSpeed", &ShopSetup::ZoomInSpeed)
      .Field("Level", &ShopSetup::Level);
}

void ShopSetup::Update() {
  GunsShop* shop = _gunShop.get();
  // The flag drops even without a linked shop, so a request is not held until one appears. With
  // both flags set, the table is filled and then zeroed in the same frame.
  if (Change) {
    if (shop) Fill(*shop);
    Change = false;
  }
  if (Clear) {
    if (shop) Zero(*shop);
    Clear = false;
  }
}

void ShopSetup::Fill(GunsShop& shop) {
  for (GunsList& r : shop._GunList) {
    // Each record takes the values as they stand before the step: from the defaults the first gets
    // price 16300 and damage 40, the second 22550 and 42.
    r.Price = Price;
    r.Damage = static_cast<float>(Damage);
    r.Magazine = static_cast<float>(Magazine);
    r.FireRate = static_cast<float>(FireRate);
    r.ZoomInSpeed = static_cast<float>(ZoomInSpeed);
    // Follows the record's own id, not its place in the list, so id 5 unlocks at level 2.
    r.UnlockLevel = r.ID - kUnlockOffset;
    Price += kPriceStep;
    Damage += kDamageStep;
    // Starting from 6, the seventh record reaches 12 and the later ones stay there.
    if (Magazine == kMaxMagazine)
      r.Magazine = static_cast<float>(kMaxMagazine);
    else
      Magazine += 1;
    FireRate += Random::Range(kFireRateStep[0], kFireRateStep[1]);
    ZoomInSpeed += Random::Range(kZoomStep[0], kZoomStep[1]);
  }
}

void ShopSetup::Zero(GunsShop& shop) {
  for (GunsList& r : shop._GunList) {
    r.Price = 0;
    r.Damage = r.Magazine = r.FireRate = r.ZoomInSpeed = 0.0f;
    r.UnlockLevel = 0;
  }
  // Without this reset the next Fill would carry on from the last progression instead of its
  // start.
  Price = kPrice;
  Damage = kDamage;
  Magazine = kMagazine;
  FireRate = kFireRate;
  ZoomInSpeed = kZoomInSpeed;
  Level = kLevel;
}

}  // namespace sl::game
