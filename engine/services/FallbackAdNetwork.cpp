/*
 * Simulates a video-ad network in which each placement cycles from loading to ready to showing and
 * back to loading. Show hands a ready placement to the presenter, whose completion callback starts
 * the next load. What happens is put in a queue of notifications, and Tick both counts the loads
 * down and empties that queue, so listeners hear nothing from inside Show or Initialize.
 * Placements exist only once Initialize has run with a game id.
 */
#include "engine/services/FallbackAdNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/services/AdPresenter.h"

namespace sl {

// The presenter is made here rather than at the first show, which may come in the middle of
// the loop's pass over the subsystems.
FallbackAdNetwork::FallbackAdNetwork() {
  if (Application::exists()) presenter_ = Application::instance().GetOrCreateSubsystem<AdPresenter>();
}

FallbackAdNetwork::FallbackAdNetwork(AdPresenter* presenter) : presenter_(presenter) {}

// Presenter callbacks still held elsewhere check this flag through a weak pointer and return
// before they use the dead network.
FallbackAdNetwork::~FallbackAdNetwork() { *alive_ = false; }

FallbackAdNetwork& FallbackAdNetwork::Get() {
  return *Application::instance().GetOrCreateSubsystem<FallbackAdNetwork>();
}

AdPresenter* FallbackAdNetwork::presenter() {
  if (!presenter_ && Application::exists()) presenter_ = Application::instance().GetOrCreateSubsystem<AdPresenter>();
  return presenter_;
}

void FallbackAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  // Tested before the initialized check, so an empty id is reported even when the network is
  // already running.
  if (gameId.empty()) {
    Tell([](FallbackAdListener& l) { l.OnAdsDidError("Initialization failed: the game id is empty."); });
    return;
  }
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  // The lookup creates each placement. If both settings name the same id, the map holds one entry
  // and its countdown is simply set twice.
  for (const std::string& id : {settings_.defaultPlacementId, settings_.rewardedPlacementId}) {
    StartLoading(placements_[id], settings_.loadLatencySeconds);
  }
}

void FallbackAdNetwork::StartLoading(Placement& p, double seconds) {
  p.state = PlacementState::Loading;
  p.left = seconds;
}

void FallbackAdNetwork::AddListener(FallbackAdListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void FallbackAdNetwork::RemoveListener(FallbackAdListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool FallbackAdNetwork::IsReady(const std::string& placementId) const {
  auto it = placements_.find(placementId);
  return it != placements_.end() && it->second.state == PlacementState::Ready;
}

void FallbackAdNetwork::Tell(std::function<void(FallbackAdListener&)> fn) { pending_.push_back(std::move(fn)); }

void FallbackAdNetwork::TellNow(const std::function<void(FallbackAdListener&)>& fn) {
  // Iterates over a copy because a listener may add or remove listeners while being told. One
  // added during the pass is first told of the next notification.
  auto snapshot = listeners_;
  for (FallbackAdListener* l : snapshot) {
    // A listener may remove others (or itself) while being told.
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
  }
}

// The error is queued before the failed finish, and both wait for the next Tick. No placement
// state changes, so a ready placement stays ready.
void FallbackAdNetwork::FailShow(const std::string& placementId, const std::string& why) {
  Tell([why](FallbackAdListener& l) { l.OnAdsDidError(why); });
  Tell([placementId](FallbackAdListener& l) { l.OnAdsDidFinish(placementId, ShowResult::Failed); });
}

void FallbackAdNetwork::Show(const std::string& placementId) {
  if (!initialized_) {
    FailShow(placementId, "Show failed: the network is not initialized.");
    return;
  }
  auto it = placements_.find(placementId);
  if (it == placements_.end()) {
    FailShow(placementId, "Show failed: no placement \"" + placementId + "\".");
    return;
  }
  if (it->second.state != PlacementState::Ready) {
    FailShow(placementId, "Show failed: placement \"" + placementId + "\" is not ready.");
    return;
  }
  AdPresenter* p = presenter();
  if (!p) {
    FailShow(placementId, "Show failed: nothing can show ads here.");
    return;
  }
  AdShowInfo info;
  info.network = "fallback";
  info.unitId = placementId;
  info.format = placementId == settings_.rewardedPlacementId ? AdFormat::RewardedVideo : AdFormat::Video;
  info.testAd = testMode_;
  info.seconds = settings_.showSeconds;
  // When the ad is not to be watched to its end, half its length is passed: a 30 second show gives
  // 15.
  float closeAfter = settings_.watchedToEnd ? -1.0f : 0.5f * settings_.showSeconds;
  std::weak_ptr<bool> alive = alive_;
  bool begun = p->Begin(info, closeAfter, [this, alive, placementId](AdShowOutcome outcome) {
    auto a = alive.lock();
    if (!a || !*a) return;
    // The placement goes back to loading before listeners hear of the finish, so IsReady is
    // already false in their handlers.
    StartLoading(placements_[placementId], settings_.loadLatencySeconds);
    ShowResult result = outcome == AdShowOutcome::Completed ? ShowResult::Finished : ShowResult::Skipped;
    Tell([placementId, result](FallbackAdListener& l) { l.OnAdsDidFinish(placementId, result); });
    // A zero step moves no load forward; it only delivers the finish now instead of at the next
    // frame end.
    Tick(0.0f);
  });
  if (!begun) {
    FailShow(placementId, "Show failed: another ad is showing.");
    return;
  }
  // Set only after the presenter has accepted the show, so a refused one leaves the placement
  // ready for another try.
  it->second.state = PlacementState::Showing;
  Tell([placementId](FallbackAdListener& l) { l.OnAdsDidStart(placementId); });
}

void FallbackAdNetwork::Tick(float seconds) {
  // Half a step of slack ends a load on the frame nearest its due time. With 0.5 s steps and 1.2 s
  // latency, 0.2 is left after two steps, within the 0.25 slack, so it ends at 1.0 s rather than
  // 1.5 s.
  const double slack = 0.5 * seconds;
  const float fill = settings_.fillRate;
  for (auto& [id, p] : placements_) {
    if (p.state != PlacementState::Loading) continue;
    p.left -= seconds;
    if (p.left > slack || seconds <= 0.0f) continue;
    // A random number is drawn only for rates strictly between 0 and 1, so the two extremes leave
    // the random sequence untouched.
    bool filled = fill >= 1.0f || (fill > 0.0f && Random::value() < fill);
    if (filled) {
      p.state = PlacementState::Ready;
      Tell([id = id](FallbackAdListener& l) { l.OnAdsReady(id); });
    } else {
      StartLoading(p, settings_.retrySeconds);
      Tell([id = id](FallbackAdListener& l) { l.OnAdsDidError("No fill for placement \"" + id + "\"."); });
    }
  }
  // Handlers may queue more, for example by calling Show, so this repeats until nothing is left
  // and those are told in the same Tick.
  while (!pending_.empty()) {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& fn : batch) TellNow(fn);
  }
}

}  // namespace sl
