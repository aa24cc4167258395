/*
 * Rebuilds or drops the navigation mesh of one surface, by message or by key; without a surface
 * both do nothing.
 */
#include "game/ai/NavMeshEdit.h"

#include "engine/input/Input.h"
#include "engine/navigation/NavMeshSurface.h"

namespace sl::game {

void NavMeshEdit::Reflect(TypeBuilder<NavMeshEdit>& t) {
  t.Field("navMeshSurface", &NavMeshEdit::navMeshSurface)
      .Field("debugKeys", &NavMeshEdit::debugKeys)
      .Method("Making", &NavMeshEdit::Making);
}

void NavMeshEdit::Update() {
  if (!debugKeys) return;
  NavMeshSurface* surface = navMeshSurface.get();
  if (!surface) return;
  if (Input::GetKeyUp(KeyCode::Space)) surface->BuildNavMesh();
  // Checked after Space, so releasing both keys in one frame builds the mesh and then removes it.
  if (Input::GetKeyUp(KeyCode::LeftShift)) surface->RemoveData();
}

void NavMeshEdit::Making() {
  if (NavMeshSurface* surface = navMeshSurface.get()) surface->BuildNavMesh();
}

}  // namespace sl::game
