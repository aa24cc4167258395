/*
 * Runs delayed method calls and coroutines on behalf of components. Invoke and Start queue work,
 * Run performs what is due once per pass, and cancelling or stopping marks entries that are
 * removed later. Entries hold the owner twice: owner is checked for being gone, while ownerKey is
 * only compared to match requests.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace sl {

// A negative period means a single call; zero or more repeats.
void Scheduler::Invoke(Component* owner, const std::string& method, double due, float period) {
  calls_.push_back({owner, owner, method, due, period, nextSeq_++});
}

void Scheduler::CancelInvoke(const Component* owner) {
  // Entries are only marked, so a method called from Run can cancel without shifting the list
  // under the loop.
  for (auto& c : calls_)
    if (c.ownerKey == owner) c.cancelled = true;
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& method) {
  for (auto& c : calls_)
    if (c.ownerKey == owner && c.method == method) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string* method) const {
  // A null method matches any call of this owner.
  for (auto& c : calls_)
    if (!c.cancelled && c.ownerKey == owner && c.owner && (!method || c.method == *method)) return true;
  return false;
}

CoroutineHandle Scheduler::Start(Component* owner, Coroutine c, double time, double unscaled, int frame) {
  Coroutine::Handle h = c.Release();
  if (!h) return {};
  int id = nextId_++;
  // The first stretch runs at once, inside Start. A coroutine that finishes there is freed and
  // never listed, so its id matches nothing in a later Stop.
  if (Coroutine::Step(h, time, unscaled, frame)) {
    h.destroy();
    return {id};
  }
  sequences_.push_back({owner, owner, h, id});
  return {id};
}

void Scheduler::Stop(const Component* owner, CoroutineHandle h) {
  for (auto& s : sequences_)
    if (s.ownerKey == owner && s.id == h.id) s.stopped = true;
  // Frame -1 makes Run sweep only, freeing stopped frames at once. During a pass the sweep is left
  // to its end, because the sequence being stopped may be the one executing.
  if (!running_) Run(-1.0, -1.0, -1);
}

void Scheduler::StopAll(const Component* owner) {
  bool any = false;
  for (auto& s : sequences_)
    if (s.ownerKey == owner && !s.stopped) {
      s.stopped = true;
      any = true;
    }
  if (any && !running_) Run(-1.0, -1.0, -1);
}

int Scheduler::runningSequences() const {
  int n = 0;
  for (auto& s : sequences_)
    if (!s.stopped) ++n;
  return n;
}

void Scheduler::Run(double time, double unscaled, int frame) {
  bool sweepOnly = frame < 0;
  running_ = true;
  if (!sweepOnly) {
    // Due calls, earliest first; calls scheduled while running wait for the next pass.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
      if (!calls_[i].cancelled && calls_[i].due <= time) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
      // Calls due at the same time run in the order they were scheduled.
      return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
    });
    std::vector<long long> seqs;
    for (size_t i : due) seqs.push_back(calls_[i].seq);
    for (long long seq : seqs) {
      // Found again by seq each time, since a called method may add to calls_ and move its
      // storage.
      auto it = std::find_if(calls_.begin(), calls_.end(), [seq](const Call& c) { return c.seq == seq; });
      if (it == calls_.end() || it->cancelled) continue;
      Component* owner = it->owner.get();
      // Copied out, with due or cancelled settled before the call, because CallMethod can
      // invalidate the iterator.
      std::string method = it->method;
      if (!owner || owner->destroyRequested()) {
        it->cancelled = true;
        continue;
      }
      if (it->period >= 0.0f) {
        it->due += it->period > 0.0f ? it->period : 1e-6;
        // Repeats that were missed are dropped, not caught up. With due 1.0 and period 0.5, a pass
        // at 1.2 sets due to 1.5, while a pass at 3.0 sets it to 3.5. A zero period uses 1e-6, so
        // it runs at most once per pass.
        if (it->due <= time) it->due = time + (it->period > 0.0f ? it->period : 1e-6);
      } else {
        it->cancelled = true;
      }
      if (!owner->CallMethod(method)) {
        Debug::LogError("Trying to Invoke method: " + owner->GetType().name() + "." + method + " couldn't be called.");
      }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });

    // Sequences: each runs on until its next wait. Sequences started meanwhile wait for the next frame.
    size_t n = sequences_.size();
    // Indexed rather than iterated, since a step may start sequences and make the vector
    // reallocate.
    for (size_t i = 0; i < n; ++i) {
      if (sequences_[i].stopped) continue;
      Component* owner = sequences_[i].owner.get();
      if (!owner) {
        sequences_[i].stopped = true;
        continue;
      }
      Coroutine::Handle h = sequences_[i].handle;
      bool done = Coroutine::Step(h, time, unscaled, frame);
      if (done) sequences_[i].stopped = true;
    }
  }
  // Free the frames of finished and stopped sequences.
  for (auto& s : sequences_)
    if (s.stopped || !s.owner) {
      if (s.handle) {
        s.handle.destroy();
        // Cleared after destroy so that the frame cannot be destroyed twice.
        s.handle = {};
      }
      s.stopped = true;
    }
  std::erase_if(sequences_, [](const Sequence& s) { return s.stopped; });
  running_ = false;
}

void Scheduler::Clear() {
  // Frames are destroyed before the list that holds their handles is emptied. The id counters
  // carry on, so an old handle does not match a sequence started later.
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  calls_.clear();
}

}  // namespace sl
