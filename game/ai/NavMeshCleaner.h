#pragma once
// Settings of the navigation clean-up tool (walkable seed points, sampling height and layers);
// the running game does not read them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sl::game {

class NavMeshCleaner : public Component {
  SL_OBJECT(NavMeshCleaner, Component)

 public:
  std::vector<Vector3> m_WalkablePoint;
  float m_Height = 1.0f;      // [Units: world]
  float m_Offset = 0.0f;      // [Units: world]
  int m_MidLayerCount = 3;
};

}  // namespace sl::game
