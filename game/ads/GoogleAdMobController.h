#pragma once
// The persistent controller of the primary ad network: the interstitial shown between scene
// loads and the rewarded ad the offers ask for (falling back to the fallback network's video).
// A second controller in a later scene removes itself and leaves the first one in place.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "game/ads/RewardedAdReceiver.h"
#include "game/links/InterfaceRef.h"

namespace sl {
class InterstitialAd;
class RewardedAd;
}  // namespace sl

namespace sl::game {

class GoogleAdMobController : public Component {
  SL_OBJECT(GoogleAdMobController, Component)

 public:
  static inline GoogleAdMobController* instance = nullptr;

  GoogleAdMobController();
  ~GoogleAdMobController() override;

  InterfaceRef<RewardedAdReceiver> _RewardedAds;  // the game scene's offers; they write themselves here
  std::unique_ptr<InterstitialAd> interstitialAd;  // null until first requested
  std::unique_ptr<RewardedAd> rewardedAd;          // replaced by each request

  // The rewarded ad's life-cycle, bound in the scene (the earned reward to rewardedFinish).
  UiEvent OnAdLoadedEvent;
  UiEvent OnAdFailedToLoadEvent;
  UiEvent OnAdOpeningEvent;
  UiEvent OnAdFailedToShowEvent;
  UiEvent OnUserEarnedRewardEvent;
  UiEvent OnAdClosedEvent;
  UiEvent OnAdLeavingApplicationEvent;  // never raised

  bool interstitialIsLoaded = false;  // copied from the ad every frame
  bool rewardedIsLoaded = false;      // copied from the ad every frame
  std::string RewardedType;           // "Cash" or "Guns": what the rewarded ad being shown pays

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Keeps a loaded interstitial ("ReklamVar"); otherwise requests a new one.
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  // Always a new rewarded ad; an older one is dropped.
  void RequestAndLoadRewardedAd();
  // Shows the primary rewarded ad, else the fallback's video when that is ready.
  void ShowRewardedAd(const std::string& type);
  // Pays the reward of RewardedType to the offers.
  void rewardedFinish();
  // Loads the active scene again.
  void Restart();

 private:
  bool duplicate_ = false;
};

}  // namespace sl::game
