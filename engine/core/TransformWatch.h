#pragma once
// The transforms a service mirrors (the physics world's colliders and bodies) and the ones among
// them that changed since it last looked: a watcher syncs only what moved, whatever the size of
// the scene. A watcher hears of one kind of change: a pose watcher of every transform whose world
// pose may have changed (its own move, an ancestor's, a new parent), a layer watcher of every
// transform whose object changed layer. A transform joins the list once and stays there until the
// watcher takes the list. Each watcher holds one of a few channels; a transform carries one
// pointer of the watcher's own per channel, handed back with the change.
#include <cstddef>
#include <vector>

namespace sl {

class Transform;

// What a watcher hears of.
enum class TransformChange { Pose, Layer };

class TransformWatch {
 public:
  // Channels that can be open at once [Limit: the watch bits of Transform].
  static constexpr int kChannels = 4;

  // Claims a free channel; aborts when every channel is taken.
  explicit TransformWatch(TransformChange what = TransformChange::Pose);
  // Frees the channel; transforms still watched forget it.
  ~TransformWatch();
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;

  // Starts watching t with the watcher's data for it (brings t's world pose up to date).
  void Watch(Transform* t, void* data);
  // Stops watching t and drops it from the list.
  void Unwatch(Transform* t);
  bool Watching(const Transform* t) const;
  // The data given to Watch, or nullptr when t is not watched here.
  void* DataOf(const Transform* t) const;

  // Moves the changed transforms into out (cleared first), each once (and for a pose watcher with
  // its world pose up to date).
  void Take(std::vector<Transform*>& out);
  bool empty() const;
  size_t size() const;

 private:
  friend class Transform;
  // A transform queues itself on every channel watching it, and leaves every list when destroyed.
  static void QueueWatchers(Transform* t, TransformChange what);
  static void DropEverywhere(Transform* t);
  static void Drop(Transform* t, int channel);

  int channel_ = -1;
  TransformChange what_;
};

}  // namespace sl
