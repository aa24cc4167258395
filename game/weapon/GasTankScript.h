#pragma once
// A gas tank: once hit (isHit) it vents for explosionTimer seconds and then bursts, pushing the
// bodies around it, hitting each enemy within the radius once, setting off the tanks not yet
// hit, the barrels, cars and practice targets there and letting the enemies hear it. Then it is
// gone.
#include <memory>

#include "engine/core/Component.h"

namespace sl {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Template;
}  // namespace sl

namespace sl::game {

class GasTankScript : public Component {
  SL_OBJECT(GasTankScript, Component)

 public:
  static constexpr float kPushUpwards = 1.0f;  // the burst lifts what it pushes [Units: world]

  bool isHit = false;            // struck; venting has begun or begins this frame
  float explosionTimer = 3.0f;   // seconds of venting left before the burst [Units: s]
  float radius = 10.0f;          // burst radius [Units: world, > 0]
  float power = 800.0f;          // explosion force at the centre
  float damage = 100.0f;         // damage to each enemy hit zone within the radius
  ObjectRef<ParticleSystem> ventEffect;   // plays while venting
  std::shared_ptr<Template> burstEffect;  // created at the burst (an explosion preset when absent)
  ObjectRef<AudioSource> audioSource;
  std::shared_ptr<AudioClip> ventSound;
  std::shared_ptr<AudioClip> burstSound;

  bool venting() const { return venting_; }
  bool burst() const { return burst_; }

  void Awake() override;
  void Update() override;

 private:
  void Burst();
  bool venting_ = false;
  bool burst_ = false;
};

}  // namespace sl::game
