#pragma once
// How the visible bullet looks in flight. The shooter's camera sits right behind the launch
// point, so the bullet and its tracer stay hidden until the bullet is `revealDistance` out; from
// there the tracer grows behind it from that point up to `trailLength`, a thin streak going off
// towards the reticle instead of a ball and a cone filling the scope.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class LineRenderer;
class MeshRenderer;
}  // namespace sl

namespace sl::game {

class BulletTrace : public Component {
  SL_OBJECT(BulletTrace, Component)

 public:
  float revealDistance = 10.0f;  // flight before anything shows [Units: world, >= 0]
  float trailLength = 6.0f;      // longest tracer behind the bullet [Units: world, >= 0]

  // The bullet launched last and the frame it went (a camera that follows the final shot).
  static inline ObjectRef<BulletTrace> latest;
  static inline int latestFrame = -1;
  static inline long long launches = 0;  // bullets launched so far

  // Shown from here on, wherever the bullet is (a camera that follows the bullet).
  void Reveal() { forced_ = true; }
  // Flight so far [Units: world].
  float travelled() const;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Show(float travelled);
  ObjectRef<MeshRenderer> mesh_;
  ObjectRef<LineRenderer> line_;
  Vector3 launch_;
  bool forced_ = false;
};

}  // namespace sl::game
