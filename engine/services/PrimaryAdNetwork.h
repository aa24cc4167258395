#pragma once
// The primary ad network: a global request configuration, initialisation with a completion
// callback (delivered on another thread, as vendor SDKs do), a next-frame main-thread executor,
// and the interstitial and rewarded ad objects. Loads fill at the settings' fill rate (drawn
// with the run's seeded Random) after the load latency; shows go through the AdPresenter.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/services/AdSettings.h"
#include "engine/services/AdTypes.h"
#include "engine/services/ServiceClock.h"

namespace sl {

class AdPresenter;
class FullScreenAd;

class PrimaryAdNetwork : public Subsystem {
 public:
  // Shows go to the running Application's AdPresenter.
  PrimaryAdNetwork();
  // Shows go to this presenter (it must outlive the shows).
  explicit PrimaryAdNetwork(AdPresenter* presenter);
  ~PrimaryAdNetwork() override;

  // The running Application's network (created on first use).
  static PrimaryAdNetwork& Get();

  int order() const override { return 940; }
  void SetSettings(const AdSettings::Primary& settings) { settings_ = settings; }
  const AdSettings::Primary& settings() const { return settings_; }

  void SetRequestConfiguration(const RequestConfiguration& config) { requestConfiguration_ = config; }
  const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }

  // Starts the network; onComplete runs on a worker thread (hand it to the main thread with
  // ExecuteInUpdate). Loads and shows do not wait for it.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  bool initialized() const { return initialized_.load(); }

  // Runs fn on the main thread at the start of the next frame; safe from any thread.
  void ExecuteInUpdate(std::function<void()> fn);
  // Runs the actions handed over so far (the frame start does this).
  void RunPendingActions();
  // Advances loads and raises the ads' events (the frame end does this). [Units: s]
  void Tick(float seconds);

  // Live ad objects of this network.
  size_t adCount() const { return ads_.size(); }

  void BeginFrame() override { RunPendingActions(); }
  void EndFrame() override { Tick(clock_.Step()); }
  void OnQuit() override;

 private:
  friend class FullScreenAd;
  uint64_t Register(FullScreenAd* ad);
  void Unregister(uint64_t id);
  FullScreenAd* Find(uint64_t id) const;
  void StartLoad(FullScreenAd* ad);
  void StartShow(FullScreenAd* ad);
  void Queue(uint64_t id, std::function<void(FullScreenAd&)> fn);
  void DispatchEvents();
  AdPresenter* presenter();
  void JoinInitThreads();

  AdSettings::Primary settings_;
  RequestConfiguration requestConfiguration_;
  AdPresenter* presenter_ = nullptr;
  ServiceClock clock_;
  std::map<uint64_t, FullScreenAd*> ads_;
  uint64_t nextId_ = 1;
  std::vector<std::pair<uint64_t, std::function<void(FullScreenAd&)>>> events_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::mutex actionsMutex_;
  std::vector<std::function<void()>> actions_;
  std::mutex initMutex_;
  std::vector<std::thread> initThreads_;
  std::atomic<bool> initialized_{false};
};

}  // namespace sl
