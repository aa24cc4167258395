/*
 * Decides at each step whether an interstitial is due by comparing a counter in PlayerPrefs with
 * the period from GameManager. Handle is the reflected entry to the static RunCadence.
 */
#include "game/ads/AdsController.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/ads/FallbackAdsBasic.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void AdsController::Reflect(TypeBuilder<AdsController>& t) { t.Method("Handle", &AdsController::Handle); }

int AdsController::AdsPeriod() { return PlayerPrefs::GetInt("AdsPeriod", 0); }
void AdsController::SetAdsPeriod(int v) { PlayerPrefs::SetInt("AdsPeriod", v); }

void AdsController::Handle() { RunCadence(); }

void AdsController::RunCadence() {
  GoogleAdMobController* primary = GoogleAdMobController::instance;
  bool loaded = primary && primary->interstitialIsLoaded;
  int n = AdsPeriod();
  int p = GameManager::AdsPeriod();
  // With a period of 3 and a counter of 0, three steps count up and the fourth shows an ad. After
  // the fallback branch the counter restarts at 1, so the third step does.
  if (n == p) {
    int c;
    if (loaded) {
      primary->ShowInterstitialAd();
      c = 0;
    } else {
      if (FallbackAdsBasic* fallback = FallbackAdsBasic::instance) fallback->ShowInterstitialAd();
      c = 1;
    }
    if (primary) primary->RequestAndLoadInterstitialAd();
    SetAdsPeriod(c);
  } else {
    // Between shows, a missing primary ad is requested again so that one may be ready when due.
    if (primary && !loaded) primary->RequestAndLoadInterstitialAd();
    SetAdsPeriod(n + 1);
  }
}

}  // namespace sl::game
