#pragma once
// An explosive car. Once set off (StartBeng, by a bullet, a gas tank or a grenade) it counts
// itself for the mission's reward and, at the same time, turns into a burning wreck (its wheels
// and body parts come loose and are thrown, its body takes the burnt material, its fire starts)
// and blasts everything within its radius as a barrel does. The wreck stays; a car goes off once.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/weapon/Explosive.h"

namespace sl {
class Material;
class Rigidbody;
}  // namespace sl

namespace sl::game {

class CarBeng : public Component, public Explosive {
  SL_OBJECT(CarBeng, Component)

 public:
  static constexpr float kFireDelay = 0.01f;         // from the wreck to its fire [Units: s]
  static constexpr int kRestartScene = 2;            // build index Restart loads

  std::shared_ptr<Material> bengMaterial;        // the burnt car
  std::vector<ObjectRef<GameObject>> MaterialBody;  // objects whose renderer takes bengMaterial
  std::vector<ObjectRef<Rigidbody>> CarBody;     // the body parts that come loose
  std::vector<ObjectRef<Rigidbody>> AllWheel;    // the wheels
  ObjectRef<GameObject> Particle;                // fire and smoke, shown on the wreck
  bool StartBeng = false;                        // set off
  Vector3 direction;                             // where the loose parts are thrown
  float CarBodyF = 0.0f;                         // impulse on each body part
  float AllWheelF = 0.0f;                        // impulse on each wheel
  float randomTime = 0.0f;                       // the delay of the blast [Units: s]
  bool routineStarted = false;                   // gone off already
  bool explode = false, Bengbig = false;         // kept for scene wiring
  float minTime = 0.05f, maxTime = 0.25f;        // kept for scene wiring
  float explosionRadius = 12.5f;                 // [Units: world]
  float explosionForce = 4000.0f;
  float bulletDamage = 100.0f;                   // the hit each enemy caught takes

  void SetOff() override { StartBeng = true; }
  // Reloads the game scene (bound by name in content).
  void Restart();

  void Update() override;

 private:
  // The blast, after randomTime.
  Coroutine Explode();
  // The wreck: loose parts, burnt body, fire; then the component switches itself off.
  Coroutine Zelmin();
  void Throw(Rigidbody* part, float impulse) const;
};

}  // namespace sl::game
