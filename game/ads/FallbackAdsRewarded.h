#pragma once
// The fallback network's rewarded video, shown when the primary rewarded ad is not loaded; a
// finished show pays the primary controller's current reward type.
#include <string>

#include "engine/core/Component.h"
#include "engine/services/FallbackAdListener.h"

namespace sl::game {

class FallbackAdsRewarded : public Component, public FallbackAdListener {
  SL_OBJECT(FallbackAdsRewarded, Component)

 public:
  static inline FallbackAdsRewarded* instance = nullptr;

  std::string gameId;                         // empty: the build's setting
  std::string myPlacementId = "rewardedVideo";  // the rewarded placement
  bool isLoading = false;                     // the rewarded video is ready to show

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the rewarded video when it is ready; otherwise only logs.
  void ShowRewardedVideo();

  void OnAdsReady(const std::string& placementId) override;
  void OnAdsDidError(const std::string& message) override;
  void OnAdsDidStart(const std::string& placementId) override;
  void OnAdsDidFinish(const std::string& placementId, ShowResult result) override;

 private:
  bool listening_ = false;
};

}  // namespace sl::game
