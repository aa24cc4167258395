#pragma once
// A rewarded ad of the primary network for one ad unit: a show watched to its end raises
// user-earned-reward with the network's reward, then closed; a show closed early only closed.
#include <string>

#include "engine/services/FullScreenAd.h"

namespace sl {

class RewardedAd : public FullScreenAd {
 public:
  // On the running Application's primary network.
  explicit RewardedAd(const std::string& adUnitId);
  RewardedAd(PrimaryAdNetwork& network, const std::string& adUnitId);

  // The reward a completed show earns.
  AdReward GetRewardItem() const;

  AdEvent<const AdReward&> OnUserEarnedReward;

 protected:
  void OnShowCompleted() override;
};

}  // namespace sl
