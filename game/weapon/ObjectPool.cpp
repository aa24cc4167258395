/*
 * Fills a list with inactive copies of a template and hands them out by their active state alone.
 * SpawnPool has to run before GetPooledObject can find a copy.
 */
#include "game/weapon/ObjectPool.h"

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"

namespace sl::game {

void ObjectPool::Reflect(TypeBuilder<ObjectPool>& t) {
  t.Field("pooledObjects", &ObjectPool::pooledObjects)
      .Field("obnjectToPool", &ObjectPool::obnjectToPool)
      .Field("amountToPool", &ObjectPool::amountToPool)
      .Field("PoolInstance", &ObjectPool::PoolInstance)
      .Method("SpawnPool", &ObjectPool::SpawnPool);
}

void ObjectPool::SpawnPool() {
  pooledObjects.clear();
  if (!PoolInstance || !obnjectToPool) return;
  pooledObjects.reserve(static_cast<size_t>(amountToPool > 0 ? amountToPool : 0));
  for (int i = 0; i < amountToPool; ++i) {
    GameObject* copy = obnjectToPool->Instantiate(transform());
    // A failed copy ends the filling, so the pool can hold fewer than amountToPool.
    if (!copy) break;
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
  }
}

GameObject* ObjectPool::GetPooledObject() const {
  // Returning a copy does not reserve it: until the caller activates it, the next call returns the
  // same one.
  for (const auto& ref : pooledObjects)
    if (GameObject* go = ref.get(); go && !go->activeInHierarchy()) return go;
  return nullptr;
}

}  // namespace sl::game
