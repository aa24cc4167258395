#pragma once
// A cached link to the first component of a reflected type in the loaded scenes (a scene
// singleton of another room, such as the kill camera). While none is found it looks again at
// most once per retry interval of unscaled time, so a scene without one costs almost nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl::game {

class NamedLink {
 public:
  explicit NamedLink(std::string typeName, float retrySeconds = 1.0f)
      : typeName_(std::move(typeName)), retry_(retrySeconds) {}
  // The component, or nullptr when there is none (yet).
  Component* get();
  // Forgets the cached answer, so the next get() looks again at once.
  void Reset();

 private:
  std::string typeName_;
  float retry_;
  ObjectRef<Component> found_;
  float nextLook_ = -1.0f;
};

}  // namespace sl::game
