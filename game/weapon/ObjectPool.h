#pragma once
// A fixed set of copies of one template, made once and then only activated and deactivated.
// A copy is free exactly while it is not active in the hierarchy; the pool never grows.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class Template;
}

namespace sl::game {

class ObjectPool : public Component {
  SL_OBJECT(ObjectPool, Component)

 public:
  std::vector<ObjectRef<GameObject>> pooledObjects;  // the copies, in creation order
  std::shared_ptr<Template> obnjectToPool;           // what the pool holds copies of
  int amountToPool = 0;                              // number of copies [Limit: >= 0]
  bool PoolInstance = true;                          // false: the pool stays empty

  // Empties the pool and, unless PoolInstance is false, makes amountToPool inactive copies
  // as children of the pool object.
  void SpawnPool();
  // The first copy that still exists and is not active in the hierarchy, or nullptr.
  GameObject* GetPooledObject() const;
};

}  // namespace sl::game
