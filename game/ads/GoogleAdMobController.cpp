/*
 * Owns the primary network's interstitial and rewarded ad and survives scene changes as a single
 * shared instance. Awake settles which object stays, Start initialises the network, and Update
 * copies each ad's loaded state into flags that other code reads. Rewarded ad callbacks are passed
 * on as this component's events. When no rewarded ad is loaded, ShowRewardedAd turns to the
 * fallback, whose finished show comes back through rewardedFinish.
 */
#include "game/ads/GoogleAdMobController.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Device.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "engine/services/RewardedAd.h"
#include "game/ads/FallbackAdsRewarded.h"

namespace sl::game {

void GoogleAdMobController::Reflect(TypeBuilder<GoogleAdMobController>& t) {
  t.Field("OnAdLoadedEvent", &GoogleAdMobController::OnAdLoadedEvent);
  t.Field("OnAdFailedToLoadEvent", &GoogleAdMobController::OnAdFailedToLoadEvent);
  t.Field("OnAdOpeningEvent", &GoogleAdMobController::OnAdOpeningEvent);
  t.Field("OnAdFailedToShowEvent", &GoogleAdMobController::OnAdFailedToShowEvent);
  t.Field("OnUserEarnedRewardEvent", &GoogleAdMobController::OnUserEarnedRewardEvent);
  t.Field("OnAdClosedEvent", &GoogleAdMobController::OnAdClosedEvent);
  t.Field("OnAdLeavingApplicationEvent", &GoogleAdMobController::OnAdLeavingApplicationEvent);
  t.Field("RewardedType", &GoogleAdMobController::RewardedType);
  t.Method("RequestAndLoadInterstitialAd", &GoogleAdMobController::RequestAndLoadInterstitialAd);
  t.Method("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd);
  t.Method("DestroyInterstitialAd", &GoogleAdMobController::DestroyInterstitialAd);
  t.Method("RequestAndLoadRewardedAd", &GoogleAdMobController::RequestAndLoadRewardedAd);
  t.Method("ShowRewardedAd", &GoogleAdMobController::ShowRewardedAd);
  t.Method("rewardedFinish", &GoogleAdMobController::rewardedFinish);
  t.Method("Restart", &GoogleAdMobController::Restart);
}

// Defined here, where the ad classes are complete, because destroying the owned ads needs their
// full types.
GoogleAdMobController::GoogleAdMobController() = default;
GoogleAdMobController::~GoogleAdMobController() = default;

void GoogleAdMobController::Awake() {
  Device& device = Device::Get();
  // Runs ahead of the duplicate check, so a second manager sets the same values again.
  device.SetTargetFrameRate(60);
  device.SetVSyncCount(0);
  // A count above 1 means another tagged manager is already there, for instance when its scene is
  // loaded again.
  if (GameObject::FindGameObjectsWithTag("AdsManager").size() > 1) {
    // Start checks this flag, so a duplicate does not initialise the network a second time. It
    // never becomes the instance either.
    duplicate_ = true;
    Object::Destroy(gameObject());
    return;
  }
  Object::DontDestroyOnLoad(gameObject());
  instance = this;
}

void GoogleAdMobController::Start() {
  if (duplicate_) return;
  PrimaryAdNetwork& network = PrimaryAdNetwork::Get();
  RequestConfiguration config;
  config.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  config.testDeviceIds = {"SIMULATOR"};
  network.SetRequestConfiguration(config);
  PrimaryAdNetwork* net = &network;
  network.Initialize([net](const InitializationStatus&) {
    // The log is handed to ExecuteInUpdate rather than written straight from the initialisation
    // callback.
    net->ExecuteInUpdate([] { Debug::Log("Initialization complete"); });
  });
}

void GoogleAdMobController::Update() {
  // AdsController reads interstitialIsLoaded and ShowRewardedAd reads rewardedIsLoaded, so both
  // see the state as of the last Update.
  if (interstitialAd) interstitialIsLoaded = interstitialAd->IsLoaded();
  if (rewardedAd) rewardedIsLoaded = rewardedAd->IsLoaded();
}

void GoogleAdMobController::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (interstitialAd) interstitialAd->Destroy();
  if (rewardedAd) rewardedAd->Destroy();
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
  // A loaded ad is kept, so the cadence may call this repeatedly without wasting one.
  if (interstitialAd && interstitialAd->IsLoaded()) {
    Debug::Log("ReklamVar");
    return;
  }
  // The old ad is told to release itself before its object is replaced.
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = std::make_unique<InterstitialAd>(PrimaryAdNetwork::Get().settings().interstitialUnitId);
  interstitialAd->Load(AdRequest{});
}

void GoogleAdMobController::ShowInterstitialAd() {
  // Asks the ad itself, as the flag from Update may be a frame old.
  if (interstitialAd && interstitialAd->IsLoaded()) {
    interstitialAd->Show();
  } else {
    Debug::Log("Interstitial ad is not ready yet");
  }
}

void GoogleAdMobController::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
  // Unlike the interstitial request, this replaces the current ad even when it is loaded.
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd = std::make_unique<RewardedAd>(PrimaryAdNetwork::Get().settings().rewardedUnitId);
  // The ad belongs to this component, so its handlers never outlive it.
  rewardedAd->OnAdLoaded += [this] { OnAdLoadedEvent.Invoke(); };
  rewardedAd->OnAdFailedToLoad += [this](const AdError&) { OnAdFailedToLoadEvent.Invoke(); };
  rewardedAd->OnAdOpening += [this] { OnAdOpeningEvent.Invoke(); };
  rewardedAd->OnAdFailedToShow += [this](const AdError&) { OnAdFailedToShowEvent.Invoke(); };
  rewardedAd->OnUserEarnedReward += [this](const AdReward&) { OnUserEarnedRewardEvent.Invoke(); };
  rewardedAd->OnAdClosed += [this] { OnAdClosedEvent.Invoke(); };
  // Loading starts only after the handlers are attached, so an early result still reaches them.
  rewardedAd->Load(AdRequest{});
}

void GoogleAdMobController::ShowRewardedAd(const std::string& type) {
  // Stored before the ad is chosen, because rewardedFinish reads it later, also when the fallback
  // shows the video.
  RewardedType = type;
  if (rewardedIsLoaded && rewardedAd) {
    rewardedAd->Show();
    return;
  }
  Debug::Log("Rewarded ad is not ready yet.");
  // The fallback's isLoading means its video is ready. If it is not, the call ends with just the
  // log line.
  if (FallbackAdsRewarded* fallback = FallbackAdsRewarded::instance; fallback && fallback->isLoading)
    fallback->ShowRewardedVideo();
}

void GoogleAdMobController::rewardedFinish() {
  RewardedAdReceiver* offers = _RewardedAds.get();
  // Without an offers receiver nothing is paid.
  if (!offers) return;
  // After ShowRewardedAd with "Guns", a finished fallback video leads to RentClaim. A type other
  // than these two pays nothing.
  if (RewardedType == "Cash") {
    offers->FinisEarnCash();
  } else if (RewardedType == "Guns") {
    offers->RentClaim();
  }
}

// Reloads the active scene by name; this object was marked to persist, so it and its ads stay.
void GoogleAdMobController::Restart() { SceneManager::LoadScene(SceneManager::GetActiveScene().name()); }

}  // namespace sl::game
