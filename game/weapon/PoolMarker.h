#pragma once
// Shows a marker from a pool (hit or kill) above a character.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sl::game {

// Height of a hit or kill marker above the character's root.
inline const Vector3 kPoolMarkerOffset{0.0f, 2.0f, 0.0f};

// A marker from the pool's shared instance, placed above the character and switched on; false
// when there is no pool or it is empty.
template <class Pool>
bool ShowPoolMarker(Transform* character) {
  GameObject* marker = Pool::SharedInstance ? Pool::SharedInstance->GetPooledObject() : nullptr;
  if (!marker) return false;
  marker->transform()->SetParent(character, false);
  marker->transform()->SetLocalPosition(kPoolMarkerOffset);
  marker->SetActive(true);
  return true;
}

}  // namespace sl::game
