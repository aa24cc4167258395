#pragma once
// A soldier's floating health bar: shown solid on a hit, turned the way the camera looks, then
// faded out over the second half of decayDuration and hidden.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Color.h"

namespace sl {
class Camera;
class Image;
}

namespace sl::game {

class HealthBillboardManager : public Component {
  SL_OBJECT(HealthBillboardManager, Component)

 public:
  float decayDuration = 2.0f;  // shown this long after the last hit [Units: s, > 0]
  ObjectRef<Camera> m_Camera;
  ObjectRef<Image> hud;        // the frame, child "HUD"
  ObjectRef<Image> bar;        // the fill, child "Bar"
  float decayTimer = 0.0f;     // [Units: s]
  Color originalColor;         // the frame's colour
  Color noAlphaColor;          // the same, transparent

  // Shows the bar at full colour and starts the fade timer again.
  void SetVisible();

  void Start() override;
  void LateUpdate() override;

 private:
  // Finds the images and takes their colours, once.
  void Bind();
  bool bound_ = false;
  bool shown_ = false;  // SetVisible came before the first frame
  Color barColor_;      // the fill keeps its own colour as it fades
};

}  // namespace sl::game
