#pragma once
// An interstitial ad of the primary network for one ad unit.
#include <string>

#include "engine/services/FullScreenAd.h"

namespace sl {

class InterstitialAd : public FullScreenAd {
 public:
  // On the running Application's primary network.
  explicit InterstitialAd(const std::string& adUnitId);
  InterstitialAd(PrimaryAdNetwork& network, const std::string& adUnitId);
};

}  // namespace sl
