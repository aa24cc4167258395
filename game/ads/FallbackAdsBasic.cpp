/*
 * Offers the fallback network's interstitial through a shared instance that the cadence looks up.
 * Awake fills in the game id, which Start then needs to initialise the network.
 */
#include "game/ads/FallbackAdsBasic.h"

#include "engine/core/Debug.h"
#include "engine/services/FallbackAdNetwork.h"

namespace sl::game {

void FallbackAdsBasic::Reflect(TypeBuilder<FallbackAdsBasic>& t) {
  t.Field("gameId", &FallbackAdsBasic::gameId);
  t.Method("ShowInterstitialAd", &FallbackAdsBasic::ShowInterstitialAd);
  t.Method("Reguest", &FallbackAdsBasic::Reguest);
}

void FallbackAdsBasic::Awake() {
  // The latest component to wake becomes the instance.
  instance = this;
  if (gameId.empty()) gameId = FallbackAdNetwork::Get().settings().gameId;
}

void FallbackAdsBasic::OnDestroy() {
  // Clears the pointer only if it is still this one, so an older component's end does not unset a
  // newer instance.
  if (instance == this) instance = nullptr;
}

void FallbackAdsBasic::Start() { Reguest(); }

void FallbackAdsBasic::Reguest() {
  FallbackAdNetwork& network = FallbackAdNetwork::Get();
  network.Initialize(gameId, network.settings().testMode);
}

void FallbackAdsBasic::ShowInterstitialAd() {
  FallbackAdNetwork& network = FallbackAdNetwork::Get();
  if (network.IsReady()) {
    network.Show();
  } else {
    Debug::Log("Interstitial ad not ready at the moment! Please try again later!");
  }
}

}  // namespace sl::game
