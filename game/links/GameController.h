#pragma once
// The level's "GameController" object: the game scene's controllers (the director, the level
// controller, the soldiers' alert manager) live on it, and the rooms below them find the
// interfaces they implement there, by type. A scene may tag more than one object so.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/links/InterfaceRef.h"

namespace sl::game {

class GameController {
 public:
  static constexpr const char* kTag = "GameController";

  // The active objects tagged "GameController", in creation order.
  static std::vector<GameObject*> Objects();
  // The first component implementing I on them, or nullptr. The answer is kept while its
  // component lives on an active object, so only a miss looks again.
  template <class I>
  static I* Get() {
    return Ref<I>().get();
  }
  // The same as a handle to keep.
  template <class I>
  static const InterfaceRef<I>& Ref() {
    static InterfaceRef<I> found;
    if (!found || !found.component()->gameObject()->activeInHierarchy()) found = InterfaceRef<I>::Of(FirstOn<I>());
    return found;
  }

 private:
  template <class I>
  static Component* FirstOn() {
    for (GameObject* go : Objects())
      for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
  }
};

}  // namespace sl::game
