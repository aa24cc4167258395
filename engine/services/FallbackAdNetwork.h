#pragma once
// The fallback video-ad network: initialise with a game id, placements that become ready after
// the load latency at the settings' fill rate (no fill: an error, and another try after the
// retry time), show a placement through the AdPresenter, and listeners told of ready, error,
// start and finish (failed, skipped or finished). A placement loads again after each show.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/services/AdSettings.h"
#include "engine/services/FallbackAdListener.h"
#include "engine/services/ServiceClock.h"

namespace sl {

class AdPresenter;

class FallbackAdNetwork : public Subsystem {
 public:
  // Shows go to the running Application's AdPresenter.
  FallbackAdNetwork();
  // Shows go to this presenter (it must outlive the shows).
  explicit FallbackAdNetwork(AdPresenter* presenter);
  ~FallbackAdNetwork() override;

  // The running Application's network (created on first use).
  static FallbackAdNetwork& Get();

  int order() const override { return 945; }
  // Takes effect for placements that start loading afterwards.
  void SetSettings(const AdSettings::Fallback& settings) { settings_ = settings; }
  const AdSettings::Fallback& settings() const { return settings_; }

  // Starts loading the default and the rewarded placement. Calling again (any game id) keeps
  // the placements as they are; an empty game id is an error told to the listeners.
  void Initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  // Listeners are not owned; remove one before it is destroyed.
  void AddListener(FallbackAdListener* listener);
  void RemoveListener(FallbackAdListener* listener);

  bool IsReady() const { return IsReady(settings_.defaultPlacementId); }
  bool IsReady(const std::string& placementId) const;
  // Shows a ready placement; otherwise the listeners hear an error and a failed finish.
  void Show() { Show(settings_.defaultPlacementId); }
  void Show(const std::string& placementId);

  // Advances loads and tells the listeners what happened (the frame end does this). [Units: s]
  void Tick(float seconds);

  void EndFrame() override { Tick(clock_.Step()); }

 private:
  enum class PlacementState { Loading, Ready, Showing };
  struct Placement {
    PlacementState state = PlacementState::Loading;
    double left = 0.0;
  };
  void StartLoading(Placement& p, double seconds);
  void Tell(std::function<void(FallbackAdListener&)> fn);
  void TellNow(const std::function<void(FallbackAdListener&)>& fn);
  void FailShow(const std::string& placementId, const std::string& why);
  AdPresenter* presenter();

  AdSettings::Fallback settings_;
  AdPresenter* presenter_ = nullptr;
  ServiceClock clock_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::map<std::string, Placement> placements_;
  std::vector<FallbackAdListener*> listeners_;
  std::vector<std::function<void(FallbackAdListener&)>> pending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sl
