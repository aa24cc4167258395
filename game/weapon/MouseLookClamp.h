#pragma once
// The rifle's first-person look: "Mouse X" turns the body, "Mouse Y" tilts the camera pivot
// (the other way with the player's inverted look), both clamped and optionally smoothed; the
// sensitivity drops while the scope is up (taking effect on the next frame). The player's look
// settings scale the two sensitivities, and through the scope the sensitivity follows the zoom,
// so that a drag moves the reticle by the same share of the view at every field of view. A
// plain record owned by the rifle, not a component.
#include "engine/core/ObjectRef.h"
#include "engine/math/Quaternion.h"

namespace sl {
class Slider;
class Transform;
}  // namespace sl

namespace sl::game {

class SniperScriptLPFP;

class MouseLookClamp {
 public:
  float XSensitivity = 2.0f;           // degrees of body turn per unit of "Mouse X"
  float YSensitivity = 2.0f;           // degrees of pivot tilt per unit of "Mouse Y"
  bool clampVerticalRotation = true;   // clamp the pivot's pitch
  bool clampHorizontalRotation = false;  // clamp the body's yaw
  float MinimumX = -90.0f;             // pitch limits [Units: degrees]
  float MaximumX = 90.0f;
  float MinimumY = -90.0f;             // yaw limits [Units: degrees]
  float MaximumY = 90.0f;
  bool smooth = false;                 // blend towards the wanted rotations
  float smoothTime = 5.0f;             // blend rate [Units: per second]
  float smoothTimeBackup = 0.0f;       // smoothTime as it was at Init
  Quaternion m_CharacterTargetRot;     // wanted local rotation of the body
  Quaternion m_CameraTargetRot;        // wanted local rotation of the pivot
  ObjectRef<SniperScriptLPFP> GunManager;  // the rifle, read for its aim state
  float AimOn = 0.7f;                  // sensitivity when not aiming
  float AimOff = 0.3f;                 // sensitivity when aiming
  ObjectRef<Slider> zoom;              // the HUD's zoom slider, kept for scene wiring

  // Takes the current local rotations as the wanted ones and remembers the rifle.
  void Init(Transform* character, Transform* camera, SniperScriptLPFP* gm);
  // One frame of look input.
  void LookRotation(Transform* character, Transform* camera);
  // How much a look turn must shrink at a field of view to move the view by the same share as
  // at the scope's own: 1 at scopeFov, less zoomed in, more zoomed out. [Units: degrees in]
  static float ZoomScale(float fovDegrees, float scopeFovDegrees);
  // Clamps the angle a rotation makes about its X (or Y) axis; the result is not normalised.
  Quaternion ClampRotationAroundXAxis(Quaternion q) const;
  Quaternion ClampRotationAroundYAxis(Quaternion q) const;
};

}  // namespace sl::game
