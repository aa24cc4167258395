#pragma once
// Makes the physics components creatable by name (content loading).

namespace sl {

void RegisterPhysicsTypes();

}  // namespace sl
