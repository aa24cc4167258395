#pragma once
// Scene-wide light and atmosphere: ambient light, distance fog, the sky and the sun.
#include <memory>

#include "engine/core/ObjectRef.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

namespace sl {

class Light;
class Material;

class RenderSettings {
 public:
  static inline Color ambientLight{0.45f, 0.47f, 0.52f};        // on faces turned up
  static inline Color ambientGroundColor{0.30f, 0.28f, 0.26f};  // on faces turned down
  static inline float ambientIntensity = 1.0f;
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::Linear;
  static inline Color fogColor{0.5f, 0.5f, 0.5f};
  static inline float fogStartDistance = 50.0f;   // world units, linear fog
  static inline float fogEndDistance = 300.0f;    // world units, linear fog
  static inline float fogDensity = 0.01f;         // per world unit, exponential fog
  static inline std::shared_ptr<Material> skybox;  // a Sky material, or none (background colour)
  static inline ObjectRef<Light> sun;              // none: the first active light

  // Back to the defaults (no fog, no sky, no sun).
  static void Reset();
};

}  // namespace sl
