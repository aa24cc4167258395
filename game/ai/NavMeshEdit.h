#pragma once
// The map object's navigation rebuild: Making (the message the map variation sends) rebuilds
// the surface's mesh. With debugKeys on, releasing Space rebuilds it and releasing Left Shift
// drops it, a developer's aid kept off in play because Left Shift is also the rifle's run key.
#include "engine/core/Component.h"

namespace sl {
class NavMeshSurface;
}

namespace sl::game {

class NavMeshEdit : public Component {
  SL_OBJECT(NavMeshEdit, Component)

 public:
  ObjectRef<NavMeshSurface> navMeshSurface;  // the surface to build
  bool debugKeys = false;                     // the Space and Left Shift keys work

  void Update() override;
  // Rebuilds the navigation mesh of navMeshSurface.
  void Making();
};

}  // namespace sl::game
