#pragma once
// The shop's preview model between its two poses, in world space: the whole rifle in view, or a
// close-up of its badge holder.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sl::game {

class LookShopModel : public Component {
  SL_OBJECT(LookShopModel, Component)

 public:
  Vector3 GunPosition;        // the rifle pose
  Quaternion GunRotation;
  Vector3 CustomPosition;     // the close-up pose
  Quaternion CustomRotation;

  // Non-zero: the rifle pose; zero: the close-up.
  void SwipePosition(int check);
};

}  // namespace sl::game
