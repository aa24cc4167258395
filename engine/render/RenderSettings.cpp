/*
 * Puts each scene-wide light and atmosphere setting back to the value its declaration starts with,
 * so a changed default has to be changed in both places.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace sl {

void RenderSettings::Reset() {
  ambientLight = {0.45f, 0.47f, 0.52f};
  ambientGroundColor = {0.30f, 0.28f, 0.26f};
  ambientIntensity = 1.0f;
  fog = false;
  fogMode = FogMode::Linear;
  fogColor = {0.5f, 0.5f, 0.5f};
  fogStartDistance = 50.0f;
  fogEndDistance = 300.0f;
  fogDensity = 0.01f;
  skybox.reset();
  sun.reset();
}

}  // namespace sl
