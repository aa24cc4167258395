#pragma once
// Where the player's shots and the blasts are heard: the soldiers' alert manager, on the
// level's "GameController" object, records each as a noise that wakes the soldiers near it.
#include "engine/math/Vector3.h"

namespace sl::game {

class ShotHearing {
 public:
  virtual ~ShotHearing() = default;
  // A shot was fired, or something went off, at this point.
  virtual void RootAlertNearby(Vector3 origin) = 0;
  // Something went off at this point: heard further off than a shot, it brings the soldiers who
  // hear it to look there.
  virtual void BlastNearby(Vector3 where) = 0;
};

}  // namespace sl::game
