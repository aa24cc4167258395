#pragma once
// The game scene's offers as the ad controller sees them: told, by reward type, when a rewarded
// ad has earned its reward. The offers (RewardedAds) write themselves into the controller's
// `_RewardedAds` slot.

namespace sl::game {

class RewardedAdReceiver {
 public:
  virtual ~RewardedAdReceiver() = default;
  // A "Cash" reward was earned: the cash gift pop-up follows.
  virtual void FinisEarnCash() = 0;
  // A "Guns" reward was earned: the rifle rental starts.
  virtual void RentClaim() = 0;
};

}  // namespace sl::game
