#include "game/ads/RegisterAdsTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "game/ads/AdsController.h"
#include "game/ads/FallbackAdsBasic.h"
#include "game/ads/FallbackAdsRewarded.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/ads/StartPanelOverlay.h"

namespace sl::game {

void RegisterAdsTypes() {
  ContentFieldKinds::RegisterObjectType<GoogleAdMobController>();
  ContentFieldKinds::RegisterObjectType<FallbackAdsBasic>();
  ContentFieldKinds::RegisterObjectType<FallbackAdsRewarded>();
  ContentFieldKinds::RegisterObjectType<AdsController>();
  ContentFieldKinds::RegisterObjectType<StartPanelOverlay>();
}

}  // namespace sl::game
