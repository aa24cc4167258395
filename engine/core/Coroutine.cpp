/*
 * Runs timed sequences by polling: an awaiter's await_suspend notes in the promise what to wait
 * for, and Step checks that note against the times passed in and resumes the sequence when it is
 * met. Step keeps going until a wait holds it back, returning false, or the sequence ends,
 * returning true.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/Time.h"

namespace sl {

Coroutine::promise_type::ChildAwaiter Coroutine::promise_type::await_transform(Coroutine&& c) {
  Handle child = c.Release();
  if (child) {
    // The child runs at once up to its first wait, as a started sequence does.
    Step(child, Time::timeAsDouble, static_cast<double>(Time::unscaledTime), Time::frameCount);
  }
  return ChildAwaiter{child};
}

bool Coroutine::Step(Handle h, double scaledTime, double unscaledTime, int frame) {
  while (!h.done()) {
    auto& p = h.promise();
    switch (p.wait) {
      case Wait::None:
        break;
      case Wait::Frame:
        if (frame <= p.frame) return false;
        break;
      case Wait::Seconds:
        // The frame test holds even a zero-second wait over to the next frame: begun in frame 10,
        // it ends in frame 11 at the earliest.
        if (scaledTime < p.until || frame <= p.frame) return false;
        break;
      case Wait::Realtime:
        if (unscaledTime < p.until || frame <= p.frame) return false;
        break;
      case Wait::Until:
        if (!p.predicate()) return false;
        p.predicate = nullptr;
        break;
      case Wait::Child:
        // A finished child is destroyed here, since await_transform took its handle over with
        // Release, and the parent goes on in the same call.
        if (p.child && !Step(p.child, scaledTime, unscaledTime, frame)) return false;
        if (p.child) {
          p.child.destroy();
          p.child = {};
        }
        break;
    }
    // Cleared before resuming, because the resumed body writes its next wait here.
    p.wait = Wait::None;
    h.resume();
  }
  return true;
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Coroutine::Wait::Seconds;
  p.until = Time::timeAsDouble + static_cast<double>(seconds);
  p.frame = Time::frameCount;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Coroutine::Wait::Realtime;
  p.until = static_cast<double>(Time::unscaledTime) + static_cast<double>(seconds);
  p.frame = Time::frameCount;
}

void NextFrame::await_suspend(Coroutine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Coroutine::Wait::Frame;
  p.frame = Time::frameCount;
}

void WaitUntil::await_suspend(Coroutine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = Coroutine::Wait::Until;
  p.predicate = std::move(predicate);
}

}  // namespace sl
