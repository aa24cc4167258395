#pragma once
// The named procedural poses states refer to: idle, walk, run, crouch, aim, fire, reload, hit,
// panic, death, cover_idle, cover_aim, cover_reload, zombie_walk, hands_up, and any the game adds.
#include <string>
#include <vector>

#include "engine/animation/ProceduralPose.h"

namespace sl {

class PoseLibrary {
 public:
  // The pose of that name, or nullptr. Pointers stay valid for the run.
  static const ProceduralPose* Find(const std::string& name);
  // Adds a pose, or replaces the channels of the pose of the same name in place.
  static void Register(const ProceduralPose& pose);
  // Names of every pose, built-in ones first.
  static std::vector<std::string> Names();
};

}  // namespace sl
