#pragma once
// An orbit camera around a target: drag with the secondary mouse button to orbit, drag with the
// middle button to move the target across the screen, scroll to zoom, R puts the target back at
// the origin and T flips the pan direction. The orbit velocities decay every frame.
// horizontalAimingSpeed and verticalAimingSpeed scale the orbit drag (the aim-speed slider sets them).
#include "engine/core/Component.h"

namespace sl {
class Camera;
}

namespace sl::game {

class RotateAroundCamera : public Component {
  SL_OBJECT(RotateAroundCamera, Component)

 public:
  ObjectRef<Camera> cam;         // the first camera among its children
  bool isControlable = true;     // pointer and key control is on
  Vector3 screenPoint;           // the target's screen position last frame (pixels, depth)
  Vector3 offset;                // target position minus the pointer's world point, last frame
  ObjectRef<Transform> target;   // orbit centre
  float distance = 5.0f;         // orbit radius [Units: world]
  float xSpeed = 50.0f;          // orbit drag gains
  float ySpeed = 50.0f;
  float yMinLimit = -80.0f;      // pitch limits [Units: degrees]
  float yMaxLimit = 80.0f;
  float distanceMin = 0.5f;      // zoom limits [Units: world]
  float distanceMax = 15.0f;
  float smoothTime = 2.0f;       // decay rate of the orbit velocities [Units: per second]
  float rotationYAxis = 0.0f;    // current yaw [Units: degrees]
  float rotationXAxis = 0.0f;    // current pitch [Units: degrees]
  float velocityX = 0.0f;        // [Units: degrees per frame]
  float velocityY = 0.0f;
  float moveDirection = -1.0f;   // sign applied to the pointer position when panning
  float horizontalAimingSpeed = 1.0f;  // multiplier of the horizontal drag
  float verticalAimingSpeed = 1.0f;    // multiplier of the vertical drag

  void SetControllable(bool value);
  // Wraps an angle once past +-360 and clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void Start() override;
  void LateUpdate() override;

 private:
  Vector3 PointerWorld(float depth) const;
};

}  // namespace sl::game
