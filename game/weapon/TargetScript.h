#pragma once
// A practice target: a plate that falls over backwards when hit (isHit) and can be raised again.
// It tips its own transform about its local X axis, so the object's origin is the hinge.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace sl {
class AudioClip;
class AudioSource;
}  // namespace sl

namespace sl::game {

class TargetScript : public Component {
  SL_OBJECT(TargetScript, Component)

 public:
  bool isHit = false;        // struck; the target goes down on its next frame
  bool dead = false;         // lying down
  bool boss = false;         // the boss of a target-practice stage
  float fallAngle = 90.0f;   // degrees about the local X axis when down (tips the top along +Z)
  float fallTime = 0.25f;    // seconds to fall or rise [Limit: > 0]
  bool autoRaise = true;     // rises again by itself
  float raiseDelay = 3.0f;   // seconds lying down before it rises
  ObjectRef<AudioSource> audioSource;
  std::shared_ptr<AudioClip> downSound;
  std::shared_ptr<AudioClip> upSound;

  // Knocks the target down (dead, isHit).
  void Kill();
  // Raises it again and clears isHit and dead.
  void Revive();
  // Plays one of its clips: "target_down" (falls) or "target_up" (rises), leaving the flags alone.
  void PlayClip(const std::string& clip);
  // 0 standing .. 1 lying down.
  float downAmount() const { return down_; }

  void Awake() override;
  void Update() override;

 private:
  void Play(const std::shared_ptr<AudioClip>& clip);
  Quaternion rest_;
  float down_ = 0.0f;
  float goal_ = 0.0f;
};

}  // namespace sl::game
