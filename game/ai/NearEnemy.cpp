/*
 * Finds colliders around this object with a sphere query and passes the alert to the health
 * component on their roots.
 */
#include "game/ai/NearEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ai/EnemyHealth.h"

namespace sl::game {

void NearEnemy::Reflect(TypeBuilder<NearEnemy>& t) {
  t.Field("alertRadius", &NearEnemy::alertRadius).Field("alertMask", &NearEnemy::alertMask);
  t.Method("AlertNear", &NearEnemy::AlertNear);
}

void NearEnemy::AlertNear() {
  for (Collider* c : Physics::OverlapSphere(transform()->position(), alertRadius, alertMask)) {
    // A soldier with several colliders in the sphere gets one call for each of them.
    EnemyHealth* h = c->transform()->root()->gameObject()->GetComponent<EnemyHealth>();
    if (!h) break;
    h->nearAlert();
  }
}

}  // namespace sl::game
