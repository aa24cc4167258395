/*
 * Keeps the state of one ad and forwards loading and showing to the network it registered with,
 * which then moves the state on and raises the events. Once the network is gone, errors are raised
 * directly inside the call.
 */
#include "engine/services/FullScreenAd.h"

#include <utility>

#include "engine/services/PrimaryAdNetwork.h"

namespace sl {

FullScreenAd::FullScreenAd(PrimaryAdNetwork* network, std::string unitId, AdFormat format)
    : network_(network), unitId_(std::move(unitId)), format_(format) {
  if (network_) id_ = network_->Register(this);
}

FullScreenAd::~FullScreenAd() {
  if (network_) network_->Unregister(id_);
}

void FullScreenAd::Load(const AdRequest& request) {
  if (state_ == State::Destroyed || state_ == State::Showing) return;
  request_ = request;
  if (!network_) {
    state_ = State::Idle;
    OnAdFailedToLoad.Invoke(AdError{AdError::kInternal, "The ad network is gone."});
    return;
  }
  network_->StartLoad(this);
}

void FullScreenAd::Show() {
  if (state_ == State::Destroyed) return;
  if (!network_) {
    OnAdFailedToShow.Invoke(AdError{AdError::kInternal, "The ad network is gone."});
    return;
  }
  network_->StartShow(this);
}

// Only marks the ad; the network's lookup skips destroyed ads, which drops events already queued.
void FullScreenAd::Destroy() { state_ = State::Destroyed; }

}  // namespace sl
