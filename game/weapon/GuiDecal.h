#pragma once
// Draws an icon, alpha-blended and scaled to fit, in the fixed screen rectangle 60 x 60 pixels
// at 10 pixels from the top-left corner (on its own overlay canvas).
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Camera;
class Image;
}  // namespace sl

namespace sl::game {

class GuiDecal : public Component {
  SL_OBJECT(GuiDecal, Component)

 public:
  static constexpr float kLeft = 10.0f, kTop = 10.0f, kSize = 60.0f;  // [Units: pixels]

  ObjectRef<Transform> positionReference;  // the world point the decal belongs to
  std::string icon;                        // content path of the icon texture
  float iconSize = 5.0f;
  ObjectRef<Camera> MainCamera;
  Vector3 toplama;                         // offset from positionReference

  // The image that draws the icon (made before the first frame).
  Image* image() const;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  ObjectRef<GameObject> canvas_;
  ObjectRef<Image> image_;
};

}  // namespace sl::game
