/*
 * Runs one ad show at a time. Begin stores the countdown and pauses the app, and Tick counts it
 * down. RequestClose just raises a flag, which the next Tick turns into an outcome for End to
 * report.
 */
#include "engine/services/AdPresenter.h"

#include <utility>

#include "engine/core/Application.h"

namespace sl {

bool AdPresenter::Begin(const AdShowInfo& info, float closeAfterSeconds, EndHandler onEnd) {
  if (showing_) return false;
  info_ = info;
  onEnd_ = std::move(onEnd);
  showing_ = true;
  closeRequested_ = false;
  left_ = info.seconds > 0.0f ? info.seconds : 0.0;
  closeAfter_ = closeAfterSeconds;
  elapsed_ = 0.0;
  ++showsBegun_;
  pausedApp_ = false;
  // Remember whether this show did the pausing, so End does not resume an app that was already
  // paused.
  if (Application::exists() && !Application::instance().paused()) {
    Application::instance().SetPaused(true);
    pausedApp_ = true;
  }
  return true;
}

void AdPresenter::RequestClose() {
  if (showing_) closeRequested_ = true;
}

void AdPresenter::Tick(float seconds) {
  if (!showing_) return;
  if (closeRequested_) {
    End(left_ > 0.0 ? AdShowOutcome::ClosedEarly : AdShowOutcome::Completed);
    return;
  }
  elapsed_ += seconds;
  left_ -= seconds;
  // Within half a step of the mark counts as there, so a show lasts its length in whole frames.
  double slack = 0.5 * seconds;
  if (left_ <= slack) {
    left_ = 0.0;
    End(AdShowOutcome::Completed);
  } else if (closeAfter_ >= 0.0 && elapsed_ + slack >= closeAfter_) {
    End(AdShowOutcome::ClosedEarly);
  }
}

void AdPresenter::End(AdShowOutcome outcome) {
  showing_ = false;
  closeRequested_ = false;
  // Moved out, and the state cleared first, so the handler can call Begin for another show.
  EndHandler handler = std::move(onEnd_);
  onEnd_ = nullptr;
  if (pausedApp_ && Application::exists()) Application::instance().SetPaused(false);
  pausedApp_ = false;
  if (handler) handler(outcome);
}

}  // namespace sl
