#pragma once
// A spawn point's marker: a lift request raises the point by metr once. The radius, box and
// colour describe how tools draw it.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace sl::game {

class SpawnPointGizmo : public Component {
  SL_OBJECT(SpawnPointGizmo, Component)

 public:
  bool position = false;                 // lift request, served next frame
  float metr = 0.0f;                     // lift height [Units: world]
  float alertRadius = 0.0f;              // not read
  float SpawnRadius = 1.0f;              // drawn sphere [Units: world]
  Vector3 boxRadius;                     // drawn box size [Units: world]
  Color color{0.0f, 0.0f, 1.0f, 1.0f};   // drawn colour

  void Update() override;
};

}  // namespace sl::game
