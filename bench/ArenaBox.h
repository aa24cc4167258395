#pragma once
// A solid box for benchmark arenas: a collider on the given layer that the navigation build
// reads as walkable ground or as an obstacle.
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"

namespace sl::bench {

inline GameObject* ArenaBox(const Vector3& centre, const Vector3& size, int layer, bool walkable) {
  GameObject* go = GameObject::Create("Box");
  go->SetLayer(layer);
  go->transform()->SetPosition(centre);
  go->AddComponent<BoxCollider>()->SetSize(size);
  auto* src = go->AddComponent<NavMeshSource>();
  src->size = size;
  src->area = walkable ? NavMeshSource::kWalkable : NavMeshSource::kNotWalkable;
  return go;
}

}  // namespace sl::bench
