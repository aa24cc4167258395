/*
 * Start records where the effect belongs, then Invoke runs ReturnHome after the delay.
 */
#include "game/weapon/Bulletparticle.h"

#include "engine/core/GameObject.h"

namespace sl::game {

void Bulletparticle::Reflect(TypeBuilder<Bulletparticle>& t) {
  t.Field("Parent", &Bulletparticle::Parent)
      .Field("Transform", &Bulletparticle::Transform)
      .Method("ReturnHome", &Bulletparticle::ReturnHome);
}

void Bulletparticle::Start() {
  Parent = transform()->parent();
  Transform = transform()->position();
  Invoke("ReturnHome", kReturnDelay);
}

void Bulletparticle::ReturnHome() {
  transform()->SetParent(Parent.get(), true);
  // A world position, so the effect returns to the recorded spot even if the parent has moved
  // since.
  transform()->SetPosition(Transform);
}

}  // namespace sl::game
