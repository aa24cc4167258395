#pragma once
// Remembers the scene components the bot and the mission book look at every frame (found by
// reflected type name), so that a frame does not walk the whole scene for each of them. A
// component found is kept while it exists and its object is active; one not found is looked
// for again at most every `retryFrames` frames. Clear() forgets everything (a new scene).
#include <string>
#include <unordered_map>

#include "engine/core/ObjectRef.h"

namespace sl {
class Component;
}

namespace sl::game {

class SceneLookup {
 public:
  explicit SceneLookup(int retryFrames = 30) : retryFrames_(retryFrames) {}
  // The first active component of that reflected type in the loaded scenes, or nullptr.
  Component* Get(const std::string& typeName);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    ObjectRef<Component> found;
    int nextLook = 0;  // frame count at which a miss is looked for again
  };
  std::unordered_map<std::string, Entry> entries_;
  int retryFrames_;
};

}  // namespace sl::game
