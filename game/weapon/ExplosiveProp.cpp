/*
 * Finds the prop by its type, answering a null object with nullptr.
 */
#include "game/weapon/ExplosiveProp.h"

#include "engine/core/GameObject.h"

namespace sl::game {

ExplosiveProp* ExplosiveProp::Of(const GameObject* go) { return go ? go->GetComponentInParent<ExplosiveProp>() : nullptr; }

}  // namespace sl::game
