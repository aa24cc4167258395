/*
 * Serves a lift request in the next Update by moving the point up along the world's y axis.
 */
#include "game/ai/SpawnPointGizmo.h"

#include "engine/core/Transform.h"

namespace sl::game {

void SpawnPointGizmo::Reflect(TypeBuilder<SpawnPointGizmo>& t) {
  t.Field("position", &SpawnPointGizmo::position)
      .Field("metr", &SpawnPointGizmo::metr)
      .Field("alertRadius", &SpawnPointGizmo::alertRadius)
      .Field("SpawnRadius", &SpawnPointGizmo::SpawnRadius)
      .Field("boxRadius", &SpawnPointGizmo::boxRadius)
      .Field("color", &SpawnPointGizmo::color);
}

void SpawnPointGizmo::Update() {
  if (!position) return;
  transform()->SetPosition(transform()->position() + Vector3(0.0f, metr, 0.0f));
  // Clearing the flag ends the request. Setting it again lifts from the new height, so two
  // requests with metr 2 raise the point by 4.
  position = false;
}

}  // namespace sl::game
