#pragma once
// Brings a dead body to rest: it damps the ragdoll's bones and, once the body as a whole (its
// bones' mass-weighted mean speed) has stayed slower than restSpeed, with no bone faster than
// looseFactor times that, for restTime, puts them all to sleep, so that bones jittering in their
// joints or against another body cost no more physics steps. Other settling bodies that are still
// then rest with it: bodies lying on each other sleep together, or the one awake would wake the
// other. When more than maxSettling bodies settle at once, the one settling longest rests as soon
// as no bone of it is past the loose bound. A strong push (a shot, an explosion) wakes them and
// the watch begins again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class Rigidbody;
}

namespace sl::game {

class RagdollRest : public Component {
  SL_OBJECT(RagdollRest, Component)

 public:
  float drag = 1.0f;         // given to every bone [Units: per second, >= 0]
  float angularDrag = 3.0f;  // [Units: per second, >= 0]
  float restSpeed = 0.3f;    // [Units: world per second]
  float restSpin = 10.0f;    // [Units: radians per second]
  float restTime = 0.25f;    // [Units: s]
  float looseFactor = 3.0f;  // a bone may still move this many times restSpeed (and restSpin)
  int maxSettling = 3;       // bodies settling at once before the longest-settling one rests early

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // Asleep; no bone past the loose bound; that and the mean under restSpeed; or moving.
  enum class Motion { Asleep, Slowing, Still, Moving };
  Motion Measure() const;
  void Rest();
  void Settling(bool on);

  std::vector<ObjectRef<Rigidbody>> bones_;
  float still_ = 0.0f;  // seconds the body has been at rest
  bool settling_ = false;
};

}  // namespace sl::game
