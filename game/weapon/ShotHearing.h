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
};

}  // namespace sl::game
