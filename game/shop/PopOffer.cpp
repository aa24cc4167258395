/*
 * Runs the rental cycle on saved counters, so it carries on from one level start to the next.
 * Start counts, ends a rental that has run out, then picks a rifle and decides on the panel.
 * CompleteAds and FinisAds change the equipped rifle in ShopStore and have GunsShop apply it. The
 * pick comes from the shop's RentList, so the shop must have refreshed before Start.
 */
#include "game/shop/PopOffer.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/shop/GunsShop.h"
#include "game/shop/RewardedAds.h"
#include "game/shop/ShopStore.h"

namespace sl::game {

namespace {

// Values are saved under these exact strings; after a renaming, the getters would no longer find
// them and would return 0.
constexpr const char* kPeriodKey = "PopRentPeriod";
constexpr const char* kRunningKey = "CheckRentAds";
constexpr const char* kCountdownKey = "CheckRentDynamicAds";
constexpr const char* kDefaultKey = "DefaultWeaponAds";
constexpr const char* kTakenKey = "RentGift";
// The countdown ends the rental once it passes this: the start it began in is not counted.
constexpr int kCountdownEnd = PopOffer::kRentalStarts - 1;

void SetText(const ObjectRef<Text>& t, const std::string& s) {
  if (Text* text = t.get()) text->text = s;
}

}  // namespace

void PopOffer::Reflect(TypeBuilder<PopOffer>& t) {
  t.Field("_gunShop", &PopOffer::_gunShop)
      .Field("SelectGunID", &PopOffer::SelectGunID)
      .Field("Icon", &PopOffer::Icon)
      .Field("Damage", &PopOffer::Damage)
      .Field("Magazine", &PopOffer::Magazine)
      .Field("FireRate", &PopOffer::FireRate)
      .Field("ZoomInSpeed", &PopOffer::ZoomInSpeed)
      .Field("RentPanel", &PopOffer::RentPanel)
      .Field("PopPeriodStatic", &PopOffer::PopPeriodStatic)
      .Field("GunName", &PopOffer::GunName)
      .Method("CompleteAds", &PopOffer::CompleteAds)
      .Method("FinisAds", &PopOffer::FinisAds);
}

// A key never saved reads as 0, here and in the getters below: no starts counted, no rental
// running, offer not taken, rifle 0 to give back.
int PopOffer::PopPeriod() { return PlayerPrefs::GetInt(kPeriodKey, 0); }
void PopOffer::SetPopPeriod(int starts) { PlayerPrefs::SetInt(kPeriodKey, starts); }
int PopOffer::CheckRent() { return PlayerPrefs::GetInt(kRunningKey, 0); }
void PopOffer::SetCheckRent(int running) { PlayerPrefs::SetInt(kRunningKey, running); }
int PopOffer::CheckRentDynamic() { return PlayerPrefs::GetInt(kCountdownKey, 0); }
void PopOffer::SetCheckRentDynamic(int starts) { PlayerPrefs::SetInt(kCountdownKey, starts); }
int PopOffer::DefaultWeapon() { return PlayerPrefs::GetInt(kDefaultKey, 0); }
void PopOffer::SetDefaultWeapon(int id) { PlayerPrefs::SetInt(kDefaultKey, id); }
int PopOffer::RentGift() { return PlayerPrefs::GetInt(kTakenKey, 0); }
void PopOffer::SetRentGift(int taken) { PlayerPrefs::SetInt(kTakenKey, taken); }

void PopOffer::Start() {
  // Runs before Countdown, so the start that ends a rental still counts as one with a rental
  // running and cannot be due.
  const bool due = Period();
  Countdown();
  // Pick stands first so that it runs at each start and sets picked_; the other conditions only
  // decide whether the panel shows.
  const bool offer = Pick() && due && RewardedAds::AdAvailable() && RentGift() == 0;
  if (GameObject* panel = RentPanel.get()) panel->SetActive(offer);
}

bool PopOffer::Period() {
  const int counted = PopPeriod();
  // With PopPeriodStatic at 10 and no rental, ten starts raise the count from 0 to 10 and the
  // eleventh is due.
  if (counted != PopPeriodStatic || CheckRent() != 0) {
    SetPopPeriod(counted + 1);
    return false;
  }
  // The count restarts even if Start then shows no panel, for instance because no ad is available.
  SetPopPeriod(0);
  return true;
}

void PopOffer::Countdown() {
  if (CheckRent() != 1) return;
  const int counted = CheckRentDynamic() + 1;
  SetCheckRentDynamic(counted);
  // The rental's own start leaves the count at 0, the next five bring it to 5, and the sixth makes
  // it 6, which is past the limit and ends the rental.
  if (counted > kCountdownEnd) FinisAds();
}

bool PopOffer::Pick() {
  GunsShop* shop = _gunShop.get();
  picked_ = shop && !shop->RentList.empty();
  // Every rifle owned (or none unlocked yet): nothing to rent, no panel.
  if (!picked_) return false;
  const GunsList& r = shop->RentList[static_cast<size_t>(Random::Range(0, static_cast<int>(shop->RentList.size())))];
  if (Image* icon = Icon.get()) icon->sprite = r.Icon;
  SetText(Damage, Str(r.Damage));
  SetText(Magazine, Str(r.Magazine));
  SetText(FireRate, Str(r.FireRate));
  SetText(ZoomInSpeed, Str(r.ZoomInSpeed));
  SetText(GunName, r.Name);
  SelectGunID = r.ID;
  return true;
}

void PopOffer::CompleteAds() {
  // Once per offer, and never over a running rental (its rifle would become the one given back).
  if (!picked_ || CheckRent() != 0) return;
  // Has to come before the next line, which overwrites the equipped rifle that is to be given
  // back.
  SetDefaultWeapon(ShopStore::EquippedWeapon());
  ShopStore::SetEquippedWeapon(SelectGunID);
  // Each rental counts its own level starts, so every one lasts its full length.
  SetCheckRentDynamic(0);
  ApplyEquipped();
  SetCheckRent(1);
  SetRentGift(1);
  Firebase_Analytics::SelectContent("RentGift", "Gun" + Str(SelectGunID));
  if (GameObject* panel = RentPanel.get()) panel->SetActive(false);
}

void PopOffer::FinisAds() {
  // Cleared first, so the rental is over even when the check below returns early.
  SetCheckRent(0);
  // A rifle of the player's own, equipped (or the rented one bought) during the rental, stays.
  if (ShopStore::WeaponOwned(ShopStore::EquippedWeapon())) return;
  ShopStore::SetEquippedWeapon(DefaultWeapon());
  ApplyEquipped();
}

void PopOffer::ApplyEquipped() {
  if (GunsShop* shop = _gunShop.get()) {
    shop->Setup();
  } else {
    Debug::LogWarning("PopOffer on " + gameObject()->name() +
                      ": no weapon shop; the rifle is applied at the next level start");
  }
}

}  // namespace sl::game
