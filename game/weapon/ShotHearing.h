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
  // Something went off at `where`: the soldiers who hear it there learn that the shooter is at
  // `shooter` (an explosion the player set off gives the player away).
  virtual void BlastNearby(Vector3 where, Vector3 shooter) = 0;
};

}  // namespace sl::game
