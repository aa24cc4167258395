#pragma once
// The short camera jolt when the player is hurt: shakecamera() picks a jolt size and the camera
// jumps about its rest position until the running duration runs out. Every jolt after the
// first lasts 1 / decreaseFactor seconds. Jolt() starts one of a given size and length (an
// explosion's).
#include "engine/core/Component.h"

namespace sl::game {

class CameraShake : public Component {
  SL_OBJECT(CameraShake, Component)

 public:
  static constexpr float kMinAmount = 0.1f, kMaxAmount = 0.25f;  // jolt size range [Units: world]

  ObjectRef<Transform> camTransform;  // what shakes (its own transform when not set)
  float shakeDuration = 0.0f;         // running duration, counted down by decreaseFactor per second
  float shakeAmount = 0.1f;           // jolt size [Units: world]
  float decreaseFactor = 6.0f;
  bool shaketrue = false;             // a jolt is running
  Vector3 originalPos;                // the rest local position

  // Starts (or restarts the size of) a jolt.
  void shakecamera();
  // Starts a jolt of this size [Units: world] lasting this long [Units: s]; a stronger or longer
  // jolt already running is not cut short.
  void Jolt(float amount, float seconds);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace sl::game
