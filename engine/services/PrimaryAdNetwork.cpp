/*
 * Runs the loads and shows of registered ad objects and raises their events. StartLoad sets a
 * countdown that Tick runs down, while StartShow passes the ad to the presenter, whose callback
 * records the end. Events are queued by ad id and dispatched from Tick or when a show ends, not
 * inside Load or Show. Initialization callbacks run on their own threads, and the actions queue
 * brings work from there back to the frame start.
 */
#include "engine/services/PrimaryAdNetwork.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/FullScreenAd.h"

namespace sl {

// The presenter is made here rather than at the first show, which may come in the middle of
// the loop's pass over the subsystems.
PrimaryAdNetwork::PrimaryAdNetwork() {
  if (Application::exists()) presenter_ = Application::instance().GetOrCreateSubsystem<AdPresenter>();
}

PrimaryAdNetwork::PrimaryAdNetwork(AdPresenter* presenter) : presenter_(presenter) {}

PrimaryAdNetwork::~PrimaryAdNetwork() {
  *alive_ = false;
  // Ads may outlive the network; with a null pointer their later calls and their destructors no
  // longer reach it.
  for (auto& [id, ad] : ads_) ad->network_ = nullptr;
  ads_.clear();
  JoinInitThreads();
}

PrimaryAdNetwork& PrimaryAdNetwork::Get() { return *Application::instance().GetOrCreateSubsystem<PrimaryAdNetwork>(); }

void PrimaryAdNetwork::OnQuit() { JoinInitThreads(); }

// Runs at quit and again at destruction, where threads already joined are no longer in the list.
void PrimaryAdNetwork::JoinInitThreads() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(initMutex_);
    // Taken out under the lock but joined outside it: a completion callback that calls Initialize
    // needs this mutex, and joining while holding it would deadlock.
    threads.swap(initThreads_);
  }
  for (auto& t : threads) t.join();
}

void PrimaryAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  InitializationStatus status;
  status.adapters["house"] = true;
  std::lock_guard<std::mutex> lock(initMutex_);
  // Each call starts a thread of its own, which captures this, so the threads must be joined
  // before the network's members go away.
  initThreads_.emplace_back([this, status, onComplete = std::move(onComplete)]() {
    initialized_ = true;
    if (onComplete) onComplete(status);
  });
}

void PrimaryAdNetwork::ExecuteInUpdate(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(actionsMutex_);
  actions_.push_back(std::move(fn));
}

void PrimaryAdNetwork::RunPendingActions() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(actionsMutex_);
    // Actions run without the lock, so one may call ExecuteInUpdate; what it adds waits for the
    // next run.
    batch.swap(actions_);
  }
  for (auto& fn : batch) fn();
}

AdPresenter* PrimaryAdNetwork::presenter() {
  if (!presenter_ && Application::exists()) presenter_ = Application::instance().GetOrCreateSubsystem<AdPresenter>();
  return presenter_;
}

uint64_t PrimaryAdNetwork::Register(FullScreenAd* ad) {
  // Ids count up from 1 and are not reused, so an event queued for a deleted ad cannot reach a
  // newer one.
  uint64_t id = nextId_++;
  ads_[id] = ad;
  return id;
}

void PrimaryAdNetwork::Unregister(uint64_t id) { ads_.erase(id); }

// Gives null both for deleted ads and for destroyed ones that still exist, so callers need one
// check.
FullScreenAd* PrimaryAdNetwork::Find(uint64_t id) const {
  auto it = ads_.find(id);
  if (it == ads_.end() || it->second->state_ == FullScreenAd::State::Destroyed) return nullptr;
  return it->second;
}

// Loading again restarts the full latency, and an ad that was already loaded is not showable until
// it ends.
void PrimaryAdNetwork::StartLoad(FullScreenAd* ad) {
  ad->state_ = FullScreenAd::State::Loading;
  ad->loadLeft_ = settings_.loadLatencySeconds;
}

void PrimaryAdNetwork::StartShow(FullScreenAd* ad) {
  uint64_t id = ad->id_;
  if (ad->state_ != FullScreenAd::State::Loaded) {
    Queue(id, [](FullScreenAd& a) {
      a.OnAdFailedToShow.Invoke(AdError{AdError::kNotReady, "The ad is not ready."});
    });
    return;
  }
  AdPresenter* p = presenter();
  if (!p) {
    Queue(id, [](FullScreenAd& a) {
      a.OnAdFailedToShow.Invoke(AdError{AdError::kInternal, "Nothing can show ads here."});
    });
    return;
  }
  AdShowInfo info;
  info.network = "primary";
  info.unitId = ad->unitId_;
  info.format = ad->format_;
  // One configured test device id is enough to mark every show as a test ad.
  info.testAd = !requestConfiguration_.testDeviceIds.empty();
  info.seconds = settings_.showSeconds;
  float closeAfter = settings_.watchedToEnd ? -1.0f : 0.5f * settings_.showSeconds;
  std::weak_ptr<bool> alive = alive_;
  // Captures the id, not the ad, since the ad may be deleted while it is showing. The alive flag
  // does the same job for the network.
  bool begun = p->Begin(info, closeAfter, [this, alive, id](AdShowOutcome outcome) {
    auto a = alive.lock();
    if (!a || !*a) return;
    if (FullScreenAd* shown = Find(id)) shown->state_ = FullScreenAd::State::Shown;
    // Queued ahead of closed, so a completed show is reported before the ad's closing.
    if (outcome == AdShowOutcome::Completed) Queue(id, [](FullScreenAd& x) { x.OnShowCompleted(); });
    Queue(id, [](FullScreenAd& x) { x.OnAdClosed.Invoke(); });
    DispatchEvents();
  });
  if (!begun) {
    Queue(id, [](FullScreenAd& a) {
      a.OnAdFailedToShow.Invoke(AdError{AdError::kAlreadyShowing, "Another ad is showing."});
    });
    return;
  }
  // The ad stays loaded if the presenter refuses, and can be shown later without a new load.
  ad->state_ = FullScreenAd::State::Showing;
  Queue(id, [](FullScreenAd& a) { a.OnAdOpening.Invoke(); });
}

void PrimaryAdNetwork::Queue(uint64_t id, std::function<void(FullScreenAd&)> fn) {
  events_.emplace_back(id, std::move(fn));
}

void PrimaryAdNetwork::DispatchEvents() {
  while (!events_.empty()) {
    auto batch = std::move(events_);
    events_.clear();
    for (auto& [id, fn] : batch) {
      // Looked up again for every event: a handler may destroy any ad.
      if (FullScreenAd* ad = Find(id)) fn(*ad);
    }
  }
}

void PrimaryAdNetwork::Tick(float seconds) {
  std::vector<uint64_t> ids;
  ids.reserve(ads_.size());
  for (const auto& kv : ads_) ids.push_back(kv.first);
  // Rounds the end of a load to the nearest step: with 0.1 s steps, a load with 0.04 s left ends
  // now, being within 0.05.
  const double slack = 0.5 * seconds;
  for (uint64_t id : ids) {
    FullScreenAd* ad = Find(id);
    if (!ad || ad->state_ != FullScreenAd::State::Loading) continue;
    ad->loadLeft_ -= seconds;
    if (ad->loadLeft_ > slack) continue;
    float fill = settings_.fillRate;
    bool filled = fill >= 1.0f || (fill > 0.0f && Random::value() < fill);
    if (filled) {
      ad->state_ = FullScreenAd::State::Loaded;
      Queue(id, [](FullScreenAd& a) { a.OnAdLoaded.Invoke(); });
    } else {
      // There is no automatic retry; the ad stays idle until Load is called again.
      ad->state_ = FullScreenAd::State::Idle;
      Queue(id, [](FullScreenAd& a) { a.OnAdFailedToLoad.Invoke(AdError{AdError::kNoFill, "No fill."}); });
    }
  }
  DispatchEvents();
}

}  // namespace sl
