/*
 * Registers five ad-related components as types that content can create, and gives the receiver
 * interface its own call. RewardedAdReceiver is abstract, so content can fill a slot such as
 * _RewardedAds with it but can't create one by itself.
 */
#include "game/ads/RegisterAdsTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "game/ads/AdsController.h"
#include "game/ads/FallbackAdsBasic.h"
#include "game/ads/FallbackAdsRewarded.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/ads/StartPanelOverlay.h"
#include "game/links/InterfaceRefKind.h"

namespace sl::game {

void RegisterAdsTypes() {
  ContentFieldKinds::RegisterObjectType<GoogleAdMobController>();
  ContentFieldKinds::RegisterObjectType<FallbackAdsBasic>();
  ContentFieldKinds::RegisterObjectType<FallbackAdsRewarded>();
  ContentFieldKinds::RegisterObjectType<AdsController>();
  ContentFieldKinds::RegisterObjectType<StartPanelOverlay>();
  RegisterInterfaceRef<RewardedAdReceiver>("rewarded-ad receiver (the offers)");
}

}  // namespace sl::game
