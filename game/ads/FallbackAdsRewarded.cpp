/*
 * Shows the fallback network's rewarded video and listens for its outcome. The network's callbacks
 * keep isLoading up to date, which the primary controller checks before asking for a show, and a
 * finished show goes back to that controller for payment.
 */
#include "game/ads/FallbackAdsRewarded.h"

#include "engine/core/Debug.h"
#include "engine/services/FallbackAdNetwork.h"
#include "game/ads/GoogleAdMobController.h"

namespace sl::game {

void FallbackAdsRewarded::Reflect(TypeBuilder<FallbackAdsRewarded>& t) {
  t.Field("gameId", &FallbackAdsRewarded::gameId);
  t.Field("myPlacementId", &FallbackAdsRewarded::myPlacementId);
  t.Method("ShowRewardedVideo", &FallbackAdsRewarded::ShowRewardedVideo);
}

void FallbackAdsRewarded::Awake() {
  instance = this;
  if (gameId.empty()) gameId = FallbackAdNetwork::Get().settings().gameId;
}

void FallbackAdsRewarded::Start() {
  FallbackAdNetwork& network = FallbackAdNetwork::Get();
  // Listening starts before Initialize, so a ready callback raised during it is not missed.
  network.AddListener(this);
  listening_ = true;
  network.Initialize(gameId, network.settings().testMode);
}

void FallbackAdsRewarded::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The network holds a pointer to this listener, so it must be removed before the component goes.
  if (listening_) FallbackAdNetwork::Get().RemoveListener(this);
  listening_ = false;
}

void FallbackAdsRewarded::ShowRewardedVideo() {
  FallbackAdNetwork& network = FallbackAdNetwork::Get();
  if (network.IsReady(myPlacementId)) {
    network.Show(myPlacementId);
  } else {
    Debug::Log("Rewarded video is not ready at the moment! Please try again later!");
  }
}

void FallbackAdsRewarded::OnAdsReady(const std::string& placementId) {
  // Despite its name, true means the video can be shown. Other placements do not change it.
  if (placementId == myPlacementId) isLoading = true;
}

// An error clears the flag whatever placement it concerns, as the message is not examined.
void FallbackAdsRewarded::OnAdsDidError(const std::string&) { isLoading = false; }

void FallbackAdsRewarded::OnAdsDidStart(const std::string&) {}

void FallbackAdsRewarded::OnAdsDidFinish(const std::string& placementId, ShowResult result) {
  if (result == ShowResult::Failed) {
    Debug::LogWarning("The ad did not finish due to an error.");
    return;
  }
  // Only the rewarded placement pays: a finished interstitial earns nothing.
  if (result != ShowResult::Finished || placementId != myPlacementId) return;
  // The reward type was stored by the primary's ShowRewardedAd before it turned to this fallback.
  if (GoogleAdMobController* primary = GoogleAdMobController::instance) primary->rewardedFinish();
}

}  // namespace sl::game
