/*
 * Carries a rewarded ad from the button press to the payout. RewardShow hands the request to the
 * ad controller, and the earned reward comes back through FinisEarnCash, which schedules
 * FinisEarnCashInvo to draw the amount and open the pop-up; Claim then pays it. Every payout goes
 * through Pay, which also keeps the claim count and the closed flag. onTheWay_ and onPopUp_ track
 * an unclaimed gift between these steps, keep the button hidden and tell OnDestroy what is still
 * owed.
 */
#include "game/shop/RewardedAds.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/services/RewardedAd.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/ads/FallbackAdsRewarded.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/PlayerData.h"
#include "game/shop/PopOffer.h"
#include "game/shop/ShopLinks.h"

namespace sl::game {

namespace {

constexpr const char* kClaimsKey = "LeftGiftDynamic";
constexpr const char* kClosedKey = "LeftGift";
constexpr int kClosed = 1;

// Skips the call when the object already has the wanted state, because the gift button passes
// through here every frame.
void SetActive(const ObjectRef<GameObject>& go, bool on) {
  if (GameObject* o = go.get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void RewardedAds::Reflect(TypeBuilder<RewardedAds>& t) {
  t.Field("CashEarnPopUp", &RewardedAds::CashEarnPopUp)
      .Field("cashtext", &RewardedAds::cashtext)
      .Field("cash", &RewardedAds::cash)
      .Field("LeftRewarded", &RewardedAds::LeftRewarded)
      .Field("_PopOffer", &RewardedAds::_PopOffer)
      .Field("leftgiftInternalDaily", &RewardedAds::leftgiftInternalDaily)
      .Method("RewardShow", &RewardedAds::RewardShow)
      .Method("FinisEarnCash", &RewardedAds::FinisEarnCash)
      .Method("FinisEarnCashInvo", &RewardedAds::FinisEarnCashInvo)
      .Method("Claim", &RewardedAds::Claim)
      .Method("RentClaim", &RewardedAds::RentClaim);
}

int RewardedAds::LeftGift() { return PlayerPrefs::GetInt(kClaimsKey, 0); }
void RewardedAds::SetLeftGift(int claims) { PlayerPrefs::SetInt(kClaimsKey, claims); }
bool RewardedAds::GiftClosed() { return PlayerPrefs::GetInt(kClosedKey, 0) == kClosed; }
void RewardedAds::SetGiftClosed(bool closed) { PlayerPrefs::SetInt(kClosedKey, closed ? kClosed : 0); }

bool RewardedAds::PrimaryLoaded() {
  // The controller's flag is copied from the ad once a frame; the ad itself says at once when
  // a show has used it up.
  const GoogleAdMobController* ads = GoogleAdMobController::instance;
  return ads && ads->rewardedIsLoaded && ads->rewardedAd && ads->rewardedAd->IsLoaded();
}

bool RewardedAds::AdAvailable() {
  const FallbackAdsRewarded* fallback = FallbackAdsRewarded::instance;
  return PrimaryLoaded() || (fallback && fallback->isLoading);
}

void RewardedAds::Start() {
  if (GoogleAdMobController* ads = GoogleAdMobController::instance) ads->_RewardedAds = this;
  UpdateGiftButton();
}

void RewardedAds::Update() { ShowGiftButton(); }

void RewardedAds::OnDestroy() {
  GoogleAdMobController* ads = GoogleAdMobController::instance;
  // The link is cleared only while it still points to this component, so another instance that has
  // registered itself since is left in place.
  if (ads && ads->_RewardedAds.component() == this) ads->_RewardedAds.reset();
  // A gift still on its way has no amount yet, so the loop draws one for each, while a gift on the
  // pop-up pays the cash already shown. Both pass redraw as false, which avoids touching the HUD
  // or requesting an ad while the scene is going.
  if (!giftWaiting()) return;
  // The scene goes before the gift was claimed: it is paid now.
  for (; onTheWay_ > 0; --onTheWay_) Pay(Random::Range(kGiftMin, kGiftEnd), false);
  if (onPopUp_) Pay(cash, false);
  onPopUp_ = false;
}

void RewardedAds::UpdateGiftButton() {
  GoogleAdMobController* ads = GoogleAdMobController::instance;
  if (ads && !PrimaryLoaded()) ads->RequestAndLoadRewardedAd();
  ShowGiftButton();
}

// Makes no ad request, which suits the call from Update each frame; UpdateGiftButton adds the
// request at the points where a new ad may be needed.
void RewardedAds::ShowGiftButton() { SetActive(LeftRewarded, AdAvailable() && !GiftClosed() && !giftWaiting()); }

void RewardedAds::RewardShow(std::string type) {
  GoogleAdMobController* ads = GoogleAdMobController::instance;
  // The controller is required even when the fallback alone is ready, because the show request
  // goes through it in both cases.
  if (!ads || !AdAvailable()) return;
  ads->ShowRewardedAd(type);
}

void RewardedAds::FinisEarnCash() {
  // Counted before the delay starts, so the button hides and OnDestroy can still pay the gift if
  // the scene ends within that half second.
  ++onTheWay_;
  Invoke("FinisEarnCashInvo", kPopUpDelay);
}

void RewardedAds::FinisEarnCashInvo() {
  // The guard keeps the count from going below zero when this method is called by name without an
  // earned reward before it.
  if (onTheWay_ > 0) --onTheWay_;
  // A second reward before the first was claimed: the first is paid rather than replaced.
  if (onPopUp_) Pay(cash, true);
  UpdateGiftButton();
  cash = Random::Range(kGiftMin, kGiftEnd);
  onPopUp_ = true;
  if (Text* label = cashtext.get()) label->text = "+" + Str(cash);
  SetActive(CashEarnPopUp, true);
  // UpdateGiftButton above ran before onPopUp_ was set and may have shown the button, so this
  // second pass hides it.
  ShowGiftButton();
}

void RewardedAds::Claim() {
  if (!onPopUp_) return;
  // Cleared before Pay, whose button refresh would otherwise still see this gift as waiting and
  // keep the button hidden.
  onPopUp_ = false;
  Pay(cash, true);
}

void RewardedAds::Pay(int amount, bool redraw) {
  const int claims = LeftGift() + 1;
  SetLeftGift(claims);
  // With the limit at 3 and no earlier claims, the third call gets claims = 3 and closes the gift.
  // This comes before the refresh below, so the button disappears in the same call.
  if (claims >= leftgiftInternalDaily) SetGiftClosed(true);
  PlayerData::AddCash(amount);
  if (redraw) {
    ShopLinks::RedrawBalances();
    UpdateGiftButton();
  }
  Firebase_Analytics::SelectContent("LeftGift", "Cash " + Str(amount));
}

void RewardedAds::RentClaim() {
  if (PopOffer* offer = _PopOffer.get()) {
    offer->CompleteAds();
  } else {
    Debug::LogWarning("RewardedAds on " + gameObject()->name() +
                      ": a rental was earned but the scene has no rental offer");
  }
  // Runs with or without a rental offer, so the next ad is requested either way.
  UpdateGiftButton();
}

}  // namespace sl::game
