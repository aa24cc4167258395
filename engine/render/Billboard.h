#pragma once
// Turns its object to face each camera as the camera draws (health bars, markers): the
// object's forward becomes the camera's forward, so a quad's front faces the viewer.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace sl {

class Billboard : public Component {
  SL_OBJECT(Billboard, Component)

 public:
  bool keepUpright = false;  // turn about the world Y axis only

  // Turns the object for a camera at this pose.
  void Face(const Vector3& cameraPosition, const Quaternion& cameraRotation);

  void Awake() override;
};

}  // namespace sl
