#pragma once
// A scene's light and air as content sets them: ambient light, distance fog, the sky gradient
// and the sun, applied to the render settings when the scene object is created and cleared
// when it goes.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace sl {
class Light;
}

namespace sl::game {

class SceneAtmosphere : public Component {
  SL_OBJECT(SceneAtmosphere, Component)

 public:
  Color ambientLight{0.55f, 0.52f, 0.50f};        // on faces turned up
  Color ambientGroundColor{0.34f, 0.28f, 0.22f};  // on faces turned down
  bool fog = true;
  Color fogColor{0.86f, 0.78f, 0.66f};
  float fogStartDistance = 80.0f;   // [Units: world]
  float fogEndDistance = 420.0f;    // [Units: world]
  bool sky = true;                  // draw the sky gradient
  Color skyZenith{0.20f, 0.38f, 0.70f};
  Color skyHorizon{0.93f, 0.82f, 0.64f};
  Color skyGround{0.55f, 0.45f, 0.34f};
  ObjectRef<Light> sun;             // none: the first active light

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace sl::game
