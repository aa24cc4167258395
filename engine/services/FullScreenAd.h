#pragma once
// A full-screen ad object of the primary network: load with a request, ask whether loaded, show
// once, destroy. Events are raised on the main thread from the network's frame step; a show
// raises opening and, when it ends, closed. A show that cannot start raises failed-to-show.
#include <cstdint>
#include <string>

#include "engine/services/AdEvent.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/AdTypes.h"

namespace sl {

class PrimaryAdNetwork;

class FullScreenAd {
 public:
  enum class State { Idle, Loading, Loaded, Showing, Shown, Destroyed };

  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  const std::string& adUnitId() const { return unitId_; }
  State state() const { return state_; }

  // Starts loading (again); loaded or failed-to-load follows after the network's load latency.
  void Load(const AdRequest& request);
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded ad; otherwise failed-to-show follows.
  void Show();
  // No further events; the object stays valid until deleted.
  void Destroy();

  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<const AdError&> OnAdFailedToShow;
  AdEvent<> OnAdClosed;

 protected:
  FullScreenAd(PrimaryAdNetwork* network, std::string unitId, AdFormat format);
  // Raised after a show that was watched to its end, before closed (rewarded ads).
  virtual void OnShowCompleted() {}
  // The network this ad belongs to; null once the network is gone.
  PrimaryAdNetwork* network() const { return network_; }

 private:
  friend class PrimaryAdNetwork;
  PrimaryAdNetwork* network_;
  uint64_t id_ = 0;
  std::string unitId_;
  AdFormat format_;
  State state_ = State::Idle;
  double loadLeft_ = 0.0;
  AdRequest request_;
};

}  // namespace sl
