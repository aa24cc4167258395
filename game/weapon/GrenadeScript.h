#pragma once
// The thrown grenade. It leaves the hand with a random throw force along its forward axis,
// starts its fuse at its first impact (touching the player does not count: it flies on) and then
// soon comes to rest, and
// when the fuse runs out it leaves the explosion effect on the ground below, pushes every body
// in its radius, hits every enemy there, sets off the cars, barrels, gas tanks and practice
// targets in range and lets the enemies hear the player. A grenade that meets nothing is gone
// after lifeTime.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class AudioSource;
class Template;
}  // namespace sl

namespace sl::game {

class GrenadeScript : public Component {
  SL_OBJECT(GrenadeScript, Component)

 public:
  static constexpr float kGroundRay = 50.0f;      // how far below the explosion effect may land [Units: world]
  static constexpr float kDamage = 100.0f;        // to each enemy caught
  static constexpr float kBodyPushFactor = 5.0f;  // times power on every body
  static constexpr float kEnemyPushFactor = 10.0f;  // times power, further, on enemies
  static constexpr float kPushUpwards = 3.0f;     // [Units: world]

  float grenadeTimer = 5.0f;                 // fuse from the first impact [Units: s]
  std::shared_ptr<Template> explosionPrefab;  // created on the ground below the explosion
  static constexpr float kDefaultRadius = 25.0f;  // [Units: world]

  float radius = kDefaultRadius;             // [Units: world]
  float power = 350.0f;                      // base explosion force
  float minimumForce = 1500.0f, maximumForce = 2500.0f;  // range of the throw force
  float throwForce = 0.0f;                   // drawn when the grenade is created
  ObjectRef<AudioSource> impactSound;        // played on every impact
  float lifeTime = 30.0f;                    // removed this long after the throw without an impact [Units: s]
  float landingDrag = 4.0f;                  // damping from the first impact on, so it comes to rest
                                             // near where it lands [Units: per second, >= 0]

  // The fuse has started.
  bool fuseLit() const { return fuseLit_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Coroutine Fuse();
  void Explode();
  bool fuseLit_ = false;
  bool exploded_ = false;
  float thrownAt_ = 0.0f;
};

}  // namespace sl::game
