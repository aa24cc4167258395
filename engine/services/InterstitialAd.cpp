/*
 * Binds the shared full-screen ad behaviour to the interstitial format, on either the
 * Application's network or a given one.
 */
#include "engine/services/InterstitialAd.h"

#include "engine/services/PrimaryAdNetwork.h"

namespace sl {

InterstitialAd::InterstitialAd(const std::string& adUnitId)
    : FullScreenAd(&PrimaryAdNetwork::Get(), adUnitId, AdFormat::Interstitial) {}

InterstitialAd::InterstitialAd(PrimaryAdNetwork& network, const std::string& adUnitId)
    : FullScreenAd(&network, adUnitId, AdFormat::Interstitial) {}

}  // namespace sl
