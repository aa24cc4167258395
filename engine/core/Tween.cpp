/*
 * Steps float tweens once per frame and hands each value to a callback. The static calls reach the
 * Tween subsystem through the Application and do nothing, or return false or an empty handle, when
 * no Application exists. Cancelling only sets done; AfterUpdate skips such entries and erases them
 * after its loop, so a callback can cancel or start tweens while the loop runs.
 */
#include "engine/core/Tween.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace sl {

Tween* Tween::Get() {
  return Application::exists() ? Application::instance().GetOrCreateSubsystem<Tween>() : nullptr;
}

TweenHandle Tween::Value(Component& owner, float from, float to, float seconds,
                         std::function<void(float)> onStep) {
  Tween* t = Get();
  if (!t) return {};
  Entry e{&owner, &owner, from, to, std::max(seconds, 0.0f), 0.0, Time::frameCount, t->nextId_++,
          std::move(onStep)};
  t->tweens_.push_back(std::move(e));
  return TweenHandle{t->tweens_.back().id};
}

void Tween::Cancel(TweenHandle h) {
  Tween* t = Get();
  if (!t || !h) return;
  for (Entry& e : t->tweens_)
    if (e.id == h.id) e.done = true;
}

void Tween::CancelAll(const Component& owner) {
  Tween* t = Get();
  if (!t) return;
  for (Entry& e : t->tweens_)
    if (e.ownerKey == &owner) e.done = true;
}

bool Tween::IsRunning(TweenHandle h) {
  Tween* t = Get();
  if (!t || !h) return false;
  return std::any_of(t->tweens_.begin(), t->tweens_.end(),
                     [&](const Entry& e) { return e.id == h.id && !e.done && e.owner; });
}

int Tween::running() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                         [](const Entry& e) { return !e.done && e.owner; }));
}

void Tween::AfterUpdate(float dt) {
  // Tweens started by a step join the list and take their first step next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // Looked up by index on each turn, as a callback may have moved the vector's storage.
    Entry& e = tweens_[i];
    if (e.done) continue;
    if (!e.owner) {
      e.done = true;
      continue;
    }
    // A zero-second tween still finishes while scaled time stands still.
    if (e.startFrame == Time::frameCount || (dt <= 0.0f && e.seconds > 0.0f)) continue;
    e.elapsed += dt;
    const bool last = e.elapsed >= e.seconds;
    // From 0 to 10 over 2 s, an elapsed 0.5 gives 2.5; the end value is assigned directly, free of
    // rounding.
    const float value =
        last ? e.to : e.from + (e.to - e.from) * static_cast<float>(e.elapsed / e.seconds);
    if (last) e.done = true;
    // The callback may grow the list, so the entry is not touched after it runs.
    std::function<void(float)> step = last ? std::move(e.onStep) : e.onStep;
    if (step) step(value);
  }
  std::erase_if(tweens_, [](const Entry& e) { return e.done; });
}

}  // namespace sl
