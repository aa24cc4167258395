#pragma once
// The transforms a service mirrors (the physics world's colliders and bodies) and the ones among
// them that changed since it last looked: a watcher syncs only what moved, whatever the size of
// the scene. A transform joins its watcher's list once, when its world pose may have changed (its
// own move, an ancestor's, a new parent) or when its object's layer changes, and stays there until
// the watcher takes the list. Each watcher holds one of a few channels; a transform carries one
// pointer of the watcher's own per channel, handed back with the change.
#include <cstddef>
#include <vector>

namespace sl {

class Transform;

class TransformWatch {
 public:
  // Channels that can be open at once [Limit: the watch bits of Transform].
  static constexpr int kChannels = 2;

  // Claims a free channel; aborts when every channel is taken.
  TransformWatch();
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

  // Moves the changed transforms into out (cleared first), each once and with its world pose up to
  // date.
  void Take(std::vector<Transform*>& out);
  bool empty() const;
  size_t size() const;

 private:
  friend class Transform;
  // A transform queues itself on every channel watching it, and leaves every list when destroyed.
  static void QueueWatchers(Transform* t);
  static void DropEverywhere(Transform* t);
  static void Drop(Transform* t, int channel);

  int channel_ = -1;
};

}  // namespace sl
