#pragma once
// What an animator reports about the state a layer is playing.
#include <cstddef>
#include <string>

namespace sl {

struct AnimatorStateDesc;

struct AnimatorStateInfo {
  const AnimatorStateDesc* state = nullptr;  // valid while the animator keeps its controller
  float normalizedTime = 0.0f;  // loops played so far plus the fraction of the current one
  float length = 0.0f;          // seconds of one loop at speed 1
  float speed = 1.0f;           // the state's speed (with its speed parameter)
  float speedMultiplier = 1.0f; // the value of the speed parameter, 1 without one
  bool loop = false;
  size_t shortNameHash = 0;     // std::hash of the state's name

  // True when the state is called `name`, or `name` is "Layer.State" of this state.
  bool IsName(const std::string& name) const;
  // The state's name ("" when the layer has none).
  const std::string& name() const;
  bool valid() const { return state != nullptr; }
};

}  // namespace sl
