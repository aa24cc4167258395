#pragma once
// The full-screen house ad that covers the game while an ad shows: which ad, its countdown and
// the close button. The game's frames pause (as an app in the background) for the show; the
// screen UI draws from this state and calls RequestClose from its close button. A show ends when
// its countdown runs out (completed) or when closed first (closed early).
#include <functional>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/services/ServiceClock.h"

namespace sl {

enum class AdFormat { Interstitial, Rewarded, Video, RewardedVideo };
enum class AdShowOutcome { Completed, ClosedEarly };

struct AdShowInfo {
  std::string network;   // "primary" or "fallback"
  std::string unitId;    // ad unit or placement id
  AdFormat format = AdFormat::Interstitial;
  bool testAd = false;   // shown with a test-ad label
  float seconds = 5.0f;  // countdown length [Limit: > 0] [Units: s]
};

class AdPresenter : public Subsystem {
 public:
  using EndHandler = std::function<void(AdShowOutcome)>;

  int order() const override { return 950; }

  // Starts a show; false (and nothing changes) while another one is showing. closeAfterSeconds
  // closes it early on the viewer's behalf (< 0: never). onEnd runs once the game has resumed.
  bool Begin(const AdShowInfo& info, float closeAfterSeconds, EndHandler onEnd);
  // The close button.
  void RequestClose();
  // Advances the countdown. [Units: s]
  void Tick(float seconds);

  bool showing() const { return showing_; }
  const AdShowInfo& current() const { return info_; }
  float secondsLeft() const { return showing_ ? static_cast<float>(left_) : 0.0f; }
  bool closeRequested() const { return closeRequested_; }
  // Shows begun since the start of the run.
  int showsBegun() const { return showsBegun_; }

  void EndFrame() override { Tick(clock_.Step()); }

 private:
  void End(AdShowOutcome outcome);

  ServiceClock clock_;
  AdShowInfo info_;
  EndHandler onEnd_;
  bool showing_ = false;
  bool closeRequested_ = false;
  bool pausedApp_ = false;
  double left_ = 0.0;
  double closeAfter_ = -1.0;
  double elapsed_ = 0.0;
  int showsBegun_ = 0;
};

}  // namespace sl
