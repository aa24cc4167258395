#pragma once
// Puts an intro object at the pose of the saved mission, before its first frame and again on
// ReloadSon.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sl::game {

class StartAnimation : public Component {
  SL_OBJECT(StartAnimation, Component)

 public:
  bool Get = false;  // authoring values; no flow reads them
  int level = 0;
  bool SAVE = false;
  std::vector<Vector3> Position;     // per mission number
  std::vector<Quaternion> Rotation;  // per mission number

  void Start() override;
  void ReloadSon();
};

}  // namespace sl::game
