/*
 * Connects a full-screen ad to the rewarded format and, when a show completes, raises the reward
 * event with the reward taken from the network's settings.
 */
#include "engine/services/RewardedAd.h"

#include "engine/services/PrimaryAdNetwork.h"

namespace sl {

RewardedAd::RewardedAd(const std::string& adUnitId) : RewardedAd(PrimaryAdNetwork::Get(), adUnitId) {}

RewardedAd::RewardedAd(PrimaryAdNetwork& network, const std::string& adUnitId)
    : FullScreenAd(&network, adUnitId, AdFormat::Rewarded) {}

AdReward RewardedAd::GetRewardItem() const {
  AdReward r;
  // A destroyed ad or one without a network yields a default-constructed AdReward.
  if (state() == State::Destroyed || !network()) return r;
  const AdSettings::Primary& s = network()->settings();
  r.type = s.rewardType;
  r.amount = s.rewardAmount;
  return r;
}

void RewardedAd::OnShowCompleted() { OnUserEarnedReward.Invoke(GetRewardItem()); }

}  // namespace sl
