#pragma once
// Widens or narrows the camera on its object so that its target's bounds fill the view: the
// wanted field of view is the angle the bounds' sphere makes at the camera times the zoom
// multiplier, reached smoothly over the fit time. The named message "SetTarget" (a transform)
// retargets it, whether it is on or off; switched off it leaves the camera as it is.
#include "engine/core/Component.h"

namespace sl {
class Camera;
}

namespace sl::game {

class FieldOfViewFitter : public Component {
  SL_OBJECT(FieldOfViewFitter, Component)

 public:
  ObjectRef<Transform> target;    // what to frame; none leaves the view as it is
  float fitTime = 2.0f;           // time to settle on the wanted view [Units: s] [Limit: >= 0; 0 at once]
  float zoomMultiplier = 2.0f;    // view angle per angle the target takes up [Limit: > 0]
  float minFieldOfView = 1.0f;    // [Units: degrees]
  float maxFieldOfView = 100.0f;  // [Units: degrees]

  void SetTarget(Transform* t);
  // The field of view that frames the target from where the camera stands (degrees).
  float WantedFieldOfView() const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  float velocity_ = 0.0f;  // of the field of view, degrees per second
};

}  // namespace sl::game
