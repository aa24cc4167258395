#pragma once
// The slow-motion bullet camera of a mission's final kill: asked to play in the frame the last
// enemy falls to a rifle shot, it follows that shot's visible bullet from just behind it, with
// time slowed, to where it strikes, holds there a moment and hands the view back (the
// end-of-mission cut follows). A kill by anything but the rifle's bullet (a grenade, a barrel,
// an empty bullet pool) plays nothing. The player switches it off in the settings
// (`Setting::BulletCamera`). While it plays the physics step shrinks with the time scale, so the
// bullet moves a little every frame instead of leaping.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

namespace sl {
class Camera;
}

namespace sl::game {

class BulletTrace;

class BulletCamera : public Component {
  SL_OBJECT(BulletCamera, Component)

 public:
  static inline ObjectRef<BulletCamera> instance;  // the scene's, set when created

  ObjectRef<Camera> view;         // the camera it drives; off while idle
  float timeScale = 0.1f;         // game speed while the bullet flies [Limit: (0, 1]]
  float followDistance = 2.4f;    // behind the bullet [Units: world]
  float startDistance = 3.4f;     // the camera stays at least this far ahead of the rifle [Units: world]
  float sideOffset = 0.6f;        // to its right [Units: world]
  float height = 0.3f;            // above it [Units: world]
  float holdSeconds = 0.7f;       // on the struck point after the impact [Units: s, real]
  float maxSeconds = 5.0f;        // longest flight shown [Units: s, real]

  // The switch in the settings.
  static bool SwitchedOn();
  // Starts following the bullet the rifle fires in this frame; false when switched off,
  // without a camera or already playing.
  bool Play();
  bool playing() const { return phase_ != Phase::Idle; }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  enum class Phase { Idle, Waiting, Following, Holding };
  void Place(const Vector3& at, const Vector3& direction);
  void Finish();
  Phase phase_ = Phase::Idle;
  int askedFrame_ = -1;
  long long launchesBefore_ = 0;  // bullets launched before the ask
  ObjectRef<BulletTrace> bullet_;
  Vector3 direction_ = Vector3::forward;
  Vector3 launch_;
  float fixedStepBefore_ = 0.0f;  // the physics step of normal speed, restored after
  Vector3 last_;
  float clock_ = 0.0f;  // real seconds in the current phase
};

}  // namespace sl::game
