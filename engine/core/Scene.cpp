/*
 * Answers root object queries through the current World, as a Scene stores no object list.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace sl {

std::vector<GameObject*> Scene::GetRootGameObjects() const { return World::Current().RootsOf(this); }
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

}  // namespace sl
