#pragma once
// The fallback network's interstitial: shown by the cadence when the primary has none loaded.
#include <string>

#include "engine/core/Component.h"

namespace sl::game {

class FallbackAdsBasic : public Component {
  SL_OBJECT(FallbackAdsBasic, Component)

 public:
  static inline FallbackAdsBasic* instance = nullptr;

  std::string gameId;  // the fallback network's game id; empty: the build's setting

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the default placement when it is ready; otherwise only logs.
  void ShowInterstitialAd();
  // Initialises the fallback network again.
  void Reguest();
};

}  // namespace sl::game
