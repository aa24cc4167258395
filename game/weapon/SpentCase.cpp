#include "game/weapon/SpentCase.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace sl::game {

void SpentCase::Reflect(TypeBuilder<SpentCase>& t) {
  t.Field("ejectVelocity", &SpentCase::ejectVelocity).Field("spin", &SpentCase::spin).Field("lifeTime", &SpentCase::lifeTime);
}

void SpentCase::Start() {
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->SetVelocity(transform()->TransformDirection(ejectVelocity));
    rb->SetAngularVelocity(transform()->forward() * spin);
  }
  Object::Destroy(gameObject(), lifeTime);
}

}  // namespace sl::game
