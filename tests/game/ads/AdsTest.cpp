// The interstitial cadence and the two ad networks' controllers.
#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/FallbackAdNetwork.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "game/ads/AdsController.h"
#include "game/ads/FallbackAdsBasic.h"
#include "game/ads/FallbackAdsRewarded.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/ads/RewardedAdReceiver.h"
#include "game/progress/GameManager.h"

namespace sl::game {

// The offers panel as the ad controller sees it: it counts the rewards it is paid.
class OffersProbe : public Component, public RewardedAdReceiver {
  SL_OBJECT(OffersProbe, Component)
 public:
  // Counted apart, so a test sees both that the right reward came and that the other kind did not.
  int cash = 0, rent = 0;
  void FinisEarnCash() override { ++cash; }
  void RentClaim() override { ++rent; }
};
void OffersProbe::Reflect(TypeBuilder<OffersProbe>&) {}

namespace {

// Shared steps for the ad tests. A test calls Setup first, starts a show, then calls Settle so
// that the ad ends and its reward lands before the counts are checked.
class AdsTest : public test::GameFixture {
 protected:
  // The persistent ad object of the start-up scene, with the networks set to fill at once
  // (or never) and to show for a short while.
  void Setup(bool primaryFills, bool fallbackFills) {
    // Fill rates of 1 or 0 take chance out of the result, and zero latency lets a load land within
    // a few frames. Both networks get their settings before the ad components exist, so every
    // request those make runs under them.
    AdSettings::Primary primary;
    primary.fillRate = primaryFills ? 1.0f : 0.0f;
    primary.loadLatencySeconds = 0.0f;
    primary.showSeconds = 0.1f;
    PrimaryAdNetwork::Get().SetSettings(primary);
    AdSettings::Fallback fallback;
    fallback.fillRate = fallbackFills ? 1.0f : 0.0f;
    fallback.loadLatencySeconds = 0.0f;
    fallback.showSeconds = 0.1f;
    FallbackAdNetwork::Get().SetSettings(fallback);
    presenter = app->GetOrCreateSubsystem<AdPresenter>();

    adsObject = GameObject::Create("AdsManager");
    adsObject->SetTag("AdsManager");
    controller = adsObject->AddComponent<GoogleAdMobController>();
    basic = adsObject->AddComponent<FallbackAdsBasic>();
    rewarded = adsObject->AddComponent<FallbackAdsRewarded>();
    cadence = adsObject->AddComponent<AdsController>();
    app->RunFrames(2);
    controller->RequestAndLoadInterstitialAd();
    Settle();
  }

  // Runs frames until no ad shows and the loads have had time to land.
  void Settle() {
    // At most 120 frames, so an ad that stays open or a pause that stays on cannot hang the test.
    // The three frames after the loop run even when nothing was showing, which gives a fresh load
    // request time to finish.
    for (int i = 0; i < 120 && (presenter->showing() || app->paused()); ++i) app->RunFrames(1);
    app->RunFrames(3);
  }

  // One completed scene load; returns "primary", "fallback" or "" for what it showed.
  std::string CompletedLoad() {
    int before = presenter->showsBegun();
    cadence->Handle();
    // The count tells whether this call began a show. The network is read before Settle, because
    // Settle runs the ad to its end.
    std::string shown = presenter->showsBegun() > before ? presenter->current().network : "";
    Settle();
    return shown;
  }

  AdPresenter* presenter = nullptr;
  GameObject* adsObject = nullptr;
  GoogleAdMobController* controller = nullptr;
  FallbackAdsBasic* basic = nullptr;
  FallbackAdsRewarded* rewarded = nullptr;
  AdsController* cadence = nullptr;
};

// With period 4 and no stored counter, loads 1 to 4 raise the count from 0 to 4; load 5 finds it
// equal to the period and shows. A primary show puts it back to 0, hence 5, 10, 15. A fallback
// show puts it at 1, so the next comes four loads later: 5, 9, 13. A counter already past the
// period does not match it again: 7 plus 10 loads ends at 17 with no show.
TEST_F(AdsTest, CadenceTable) {
  const struct {
    const char* name;
    int period;
    int startCounter;  // -1: missing
    bool primaryFills, fallbackFills;
    int loads;
    std::vector<int> primaryShows, fallbackShows;  // 1-based load numbers
    // The last row ends at 2 because an attempt with nothing loaded also restarts at 1: over loads
    // 1 to 6 the counter reads 1, 2, 1, 2, 1, 2.
    int counterAfter;
  } table[] = {
      {"period 4, primary always loaded", 4, -1, true, true, 15, {5, 10, 15}, {}, 0},
      {"fallback restarts the count at 1", 4, -1, false, true, 13, {}, {5, 9, 13}, 1},
      {"counter above the period", 4, 7, true, true, 10, {}, {}, 17},
      {"period 0 with the primary", 0, -1, true, true, 3, {1, 2, 3}, {}, 0},
      {"period 0 after a fallback show", 0, -1, false, true, 4, {}, {1}, 4},
      {"nothing loaded anywhere", 2, -1, false, false, 6, {}, {}, 2},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    // The store outlives Relaunch, so DeleteAll has to clear the last row's counter. Setup must
    // follow, since the fixture's pointers date from the Application just replaced.
    Relaunch();
    PlayerPrefs::DeleteAll();
    Setup(c.primaryFills, c.fallbackFills);
    // Two values under like names: GameManager's is the period, AdsController's the running
    // counter. A start of -1 writes nothing and leaves the counter missing.
    GameManager::SetAdsPeriod(c.period);
    if (c.startCounter >= 0) AdsController::SetAdsPeriod(c.startCounter);
    std::vector<int> primaryShows, fallbackShows;
    for (int load = 1; load <= c.loads; ++load) {
      std::string shown = CompletedLoad();
      if (shown == "primary") primaryShows.push_back(load);
      if (shown == "fallback") fallbackShows.push_back(load);
    }
    EXPECT_EQ(primaryShows, c.primaryShows);
    EXPECT_EQ(fallbackShows, c.fallbackShows);
    EXPECT_EQ(AdsController::AdsPeriod(), c.counterAfter);
  }
}

TEST_F(AdsTest, NothingLoadedLogsTheFallbackLineAndRestartsAtOne) {
  Setup(false, false);
  // Period 0 matches the missing counter, so the very first load is due.
  GameManager::SetAdsPeriod(0);
  LogCapture log;
  cadence->Handle();
  EXPECT_TRUE(log.Contains("Interstitial ad not ready at the moment! Please try again later!"));
  EXPECT_EQ(AdsController::AdsPeriod(), 1);
}

TEST_F(AdsTest, SecondControllerRemovesItselfAndKeepsTheFirstsAds) {
  Setup(true, true);
  InterstitialAd* loaded = controller->interstitialAd.get();
  ASSERT_TRUE(controller->interstitialIsLoaded);
  GameObject* again = GameObject::Create("AdsManager");
  again->SetTag("AdsManager");
  GoogleAdMobController* copy = again->AddComponent<GoogleAdMobController>();
  EXPECT_EQ(GoogleAdMobController::instance, controller);
  // A raw pointer cannot tell that its object is gone; this reference turns false once the object
  // is destroyed, here within one frame.
  ObjectRef<GameObject> copyRef = again;
  (void)copy;
  app->RunFrames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(GoogleAdMobController::instance, controller);
  EXPECT_EQ(controller->interstitialAd.get(), loaded);
  EXPECT_TRUE(controller->interstitialIsLoaded);
}

TEST_F(AdsTest, LoadedInterstitialIsKept) {
  Setup(true, true);
  InterstitialAd* loaded = controller->interstitialAd.get();
  LogCapture log;
  controller->RequestAndLoadInterstitialAd();
  EXPECT_TRUE(log.Contains("ReklamVar"));
  EXPECT_EQ(controller->interstitialAd.get(), loaded);
}

TEST_F(AdsTest, PrimaryRewardedAdPaysOnceForItsType) {
  Setup(true, true);
  GameObject* offersObject = GameObject::Create("Offers");
  OffersProbe* offers = offersObject->AddComponent<OffersProbe>();
  controller->_RewardedAds = offers;
  // Bound by method name on the ad object. The fallback tests below are paid without this binding.
  controller->OnUserEarnedRewardEvent.AddPersistentCall(adsObject, "rewardedFinish");
  controller->RequestAndLoadRewardedAd();
  Settle();
  ASSERT_TRUE(controller->rewardedIsLoaded);
  int before = presenter->showsBegun();
  controller->ShowRewardedAd("Cash");
  EXPECT_EQ(presenter->showsBegun(), before + 1);
  EXPECT_EQ(presenter->current().network, "primary");
  Settle();
  EXPECT_EQ(offers->cash, 1);
  EXPECT_EQ(offers->rent, 0);
}

TEST_F(AdsTest, FallbackVideoPaysWhenThePrimaryHasNone) {
  Setup(false, true);
  GameObject* offersObject = GameObject::Create("Offers");
  OffersProbe* offers = offersObject->AddComponent<OffersProbe>();
  controller->_RewardedAds = offers;
  ASSERT_TRUE(rewarded->isLoading);
  LogCapture log;
  controller->ShowRewardedAd("Guns");
  EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet."));
  EXPECT_EQ(presenter->current().network, "fallback");
  Settle();
  EXPECT_EQ(offers->rent, 1);
  EXPECT_EQ(offers->cash, 0);

  // A fallback interstitial that finishes pays nothing.
  basic->ShowInterstitialAd();
  Settle();
  EXPECT_EQ(offers->rent, 1);
}

TEST_F(AdsTest, UnsetRewardTypePaysNothing) {
  Setup(false, true);
  GameObject* offersObject = GameObject::Create("Offers");
  OffersProbe* offers = offersObject->AddComponent<OffersProbe>();
  controller->_RewardedAds = offers;
  // Started directly on the fallback component, so no ShowRewardedAd call has named a reward type.
  rewarded->ShowRewardedVideo();
  Settle();
  EXPECT_EQ(offers->cash + offers->rent, 0);
}

}  // namespace
}  // namespace sl::game
