/*
 * Records which watched transforms changed, in one list per channel held in a static array. A
 * watcher claims a channel, marks transforms through Watch and empties its list through Take; in
 * between, Transform reports moves and layer changes to QueueWatchers, which lists a transform at
 * most once per channel. Bits on the transform say which channels watch it and which hold it, and
 * a generation number tells marks of the present holder from those of an earlier one. The lists do
 * not own the transforms.
 */
#include "engine/core/TransformWatch.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Transform.h"

namespace sl {

namespace {

// One list per channel, and whose it is: a generation that rises with every new holder, so that
// marks left on transforms by an earlier holder are recognised as stale.
struct Channel {
  bool taken = false;
  TransformChange what = TransformChange::Pose;
  uint32_t generation = 0;
  std::vector<Transform*> list;
};

std::array<Channel, TransformWatch::kChannels>& Channels() {
  static std::array<Channel, TransformWatch::kChannels> channels;
  return channels;
}

constexpr uint8_t Bit(int channel) { return static_cast<uint8_t>(1u << channel); }

}  // namespace

TransformWatch::TransformWatch(TransformChange what) : what_(what) {
  auto& channels = Channels();
  for (int i = 0; i < kChannels; ++i) {
    Channel& c = channels[static_cast<size_t>(i)];
    if (c.taken) continue;
    c.taken = true;
    c.what = what;
    // Is 1 for the first holder, so the 0 a transform starts with does not match it.
    ++c.generation;
    channel_ = i;
    return;
  }
  std::fputs("fatal: every transform watch channel is taken\n", stderr);
  std::abort();
}

TransformWatch::~TransformWatch() {
  Channel& c = Channels()[static_cast<size_t>(channel_)];
  // Only the queued bits are cleared, as just the listed transforms are known here; watched bits
  // elsewhere go stale and fail the generation test.
  for (Transform* t : c.list) t->queued_ &= static_cast<uint8_t>(~Bit(channel_));
  c.list.clear();
  c.taken = false;
}

void TransformWatch::Watch(Transform* t, void* data) {
  const size_t ch = static_cast<size_t>(channel_);
  t->watched_ |= Bit(channel_);
  t->watchData_[ch] = data;
  t->watchGeneration_[ch] = Channels()[ch].generation;
  // A dirty transform would not tell of its next move: bring it up to date so that it does.
  if (what_ == TransformChange::Pose) t->UpdateWorld();
}

void TransformWatch::Unwatch(Transform* t) {
  if (!Watching(t)) return;
  Drop(t, channel_);
  t->watched_ &= static_cast<uint8_t>(~Bit(channel_));
  t->watchData_[static_cast<size_t>(channel_)] = nullptr;
}

bool TransformWatch::Watching(const Transform* t) const {
  const size_t ch = static_cast<size_t>(channel_);
  return (t->watched_ & Bit(channel_)) && t->watchGeneration_[ch] == Channels()[ch].generation;
}

void* TransformWatch::DataOf(const Transform* t) const {
  return Watching(t) ? t->watchData_[static_cast<size_t>(channel_)] : nullptr;
}

void TransformWatch::Take(std::vector<Transform*>& out) {
  out.clear();
  // Swapping leaves the channel with the emptied buffer of out, so changes made from now on
  // collect in a fresh list.
  out.swap(Channels()[static_cast<size_t>(channel_)].list);
  const uint8_t keep = static_cast<uint8_t>(~Bit(channel_));
  const bool pose = what_ == TransformChange::Pose;
  for (Transform* t : out) {
    t->queued_ &= keep;
    // Up to date, so that its next move marks it again.
    if (pose) t->UpdateWorld();
  }
}

bool TransformWatch::empty() const { return Channels()[static_cast<size_t>(channel_)].list.empty(); }

size_t TransformWatch::size() const { return Channels()[static_cast<size_t>(channel_)].list.size(); }

void TransformWatch::QueueWatchers(Transform* t, TransformChange what) {
  auto& channels = Channels();
  for (int i = 0; i < kChannels; ++i) {
    const uint8_t bit = Bit(i);
    if (!(t->watched_ & bit) || (t->queued_ & bit)) continue;
    Channel& c = channels[static_cast<size_t>(i)];
    // The present holder wants the other kind of change: keep its bit and move on. Only a stale
    // mark is removed below.
    if (c.what != what && c.taken && t->watchGeneration_[static_cast<size_t>(i)] == c.generation) continue;
    if (!c.taken || t->watchGeneration_[static_cast<size_t>(i)] != c.generation) {
      t->watched_ &= static_cast<uint8_t>(~bit);  // left by an earlier holder of the channel
      continue;
    }
    // Lets Drop find the entry without a search.
    t->watchSlot_[static_cast<size_t>(i)] = static_cast<uint32_t>(c.list.size());
    c.list.push_back(t);
    t->queued_ |= bit;
  }
}

void TransformWatch::DropEverywhere(Transform* t) {
  for (int i = 0; i < kChannels; ++i) Drop(t, i);
}

void TransformWatch::Drop(Transform* t, int channel) {
  const uint8_t bit = Bit(channel);
  if (!(t->queued_ & bit)) return;
  auto& list = Channels()[static_cast<size_t>(channel)].list;
  const uint32_t slot = t->watchSlot_[static_cast<size_t>(channel)];
  // Fills the gap with the last entry: dropping slot 1 of [A, B, C] leaves [A, C] with C's slot
  // now 1. When t is itself last, it is simply popped.
  Transform* last = list.back();
  list[slot] = last;
  last->watchSlot_[static_cast<size_t>(channel)] = slot;
  list.pop_back();
  t->queued_ &= static_cast<uint8_t>(~bit);
}

}  // namespace sl
