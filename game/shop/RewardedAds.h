#pragma once
// The game scene's rewarded offers as the ad controller sees them. A gift button, offered while
// a rewarded ad is available and the gift is not closed, shows an ad; the reward opens a pop-up
// with 700 to 1099 cash that the player claims. A "Guns" reward starts the rifle rental of the
// scene's PopOffer. At its start it writes itself into the ad controller's `_RewardedAds`.
//
// Saved keys: "LeftGiftDynamic" counts the gifts claimed (it only grows); "LeftGift" = 1 closes
// the gift (a successful remote-configuration fetch at start-up opens it again). The claim that
// brings the count to `leftgiftInternalDaily` closes it, and so does every later one.
//
// An earned gift is never lost: one that is still on its way to the pop-up, or on the pop-up
// unclaimed, when the scene goes is paid at once.
#include <string>

#include "engine/core/Component.h"
#include "game/ads/RewardedAdReceiver.h"

namespace sl {
class Text;
}

namespace sl::game {

class PopOffer;

class RewardedAds : public Component, public RewardedAdReceiver {
  SL_OBJECT(RewardedAds, Component)

 public:
  static constexpr int kGiftMin = 700;          // [Units: cash] the smallest gift
  static constexpr int kGiftEnd = 1100;         // [Units: cash] one more than the largest gift
  static constexpr float kPopUpDelay = 0.5f;    // [Units: s] from the reward to the pop-up

  ObjectRef<GameObject> CashEarnPopUp;  // shows the cash won, with the claim button
  ObjectRef<Text> cashtext;             // "+" and the amount
  int cash = 0;                         // [Units: cash] the last gift
  ObjectRef<GameObject> LeftRewarded;   // the gift button
  ObjectRef<PopOffer> _PopOffer;        // the rental offer of the scene
  int leftgiftInternalDaily = 3;        // claims that close the gift [Limit: >= 1]

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Asks the ad controller for a rewarded ad paying `type` ("Cash" or "Guns") when one is
  // available; otherwise nothing.
  void RewardShow(std::string type);
  // A "Cash" reward was earned: the pop-up follows after kPopUpDelay.
  void FinisEarnCash() override;
  // Draws the gift and shows the pop-up.
  void FinisEarnCashInvo();
  // Credits the gift on the pop-up; once per gift.
  void Claim();
  // A "Guns" reward was earned: the rental starts.
  void RentClaim() override;

  // The gift button shows exactly when an ad is available and the gift is open; a primary ad
  // that is not loaded is requested first.
  void UpdateGiftButton();

  // A primary rewarded ad is loaded, or the fallback's video is ready.
  static bool AdAvailable();
  // The gifts claimed so far ("LeftGiftDynamic").
  static int LeftGift();
  static void SetLeftGift(int claims);
  // The gift is closed ("LeftGift" = 1).
  static bool GiftClosed();
  static void SetGiftClosed(bool closed);

  // A gift is earned and not yet claimed (on its way to the pop-up or on it).
  bool giftWaiting() const { return onTheWay_ > 0 || onPopUp_; }

 private:
  static bool PrimaryLoaded();
  // The gift button's visibility, without asking for an ad.
  void ShowGiftButton();
  // Counts the claim, credits `amount` and logs it; `redraw`: also the balances and the button.
  void Pay(int amount, bool redraw);

  int onTheWay_ = 0;     // rewards earned whose pop-up has not shown yet
  bool onPopUp_ = false;  // `cash` is on the pop-up, unclaimed
};

}  // namespace sl::game
