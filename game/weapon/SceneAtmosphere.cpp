/*
 * Copies the fields into the global render settings once, in Awake, so changing a field later does
 * not alter the scene by itself.
 */
#include "game/weapon/SceneAtmosphere.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace sl::game {

void SceneAtmosphere::Reflect(TypeBuilder<SceneAtmosphere>& t) {
  t.Field("ambientLight", &SceneAtmosphere::ambientLight)
      .Field("ambientGroundColor", &SceneAtmosphere::ambientGroundColor)
      .Field("fog", &SceneAtmosphere::fog)
      .Field("fogColor", &SceneAtmosphere::fogColor)
      .Field("fogStartDistance", &SceneAtmosphere::fogStartDistance)
      .Field("fogEndDistance", &SceneAtmosphere::fogEndDistance)
      .Field("sky", &SceneAtmosphere::sky)
      .Field("skyZenith", &SceneAtmosphere::skyZenith)
      .Field("skyHorizon", &SceneAtmosphere::skyHorizon)
      .Field("skyGround", &SceneAtmosphere::skyGround)
      .Field("sun", &SceneAtmosphere::sun);
}

void SceneAtmosphere::Awake() {
  RenderSettings::ambientLight = ambientLight;
  RenderSettings::ambientGroundColor = ambientGroundColor;
  RenderSettings::fog = fog;
  // Linear fog grows evenly between the two distances: with the defaults it starts at 80, is half
  // way at 250 and is full at 420.
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogStartDistance = fogStartDistance;
  RenderSettings::fogEndDistance = fogEndDistance;
  // With sky off the skybox is null and the three gradient colours go unused.
  RenderSettings::skybox = sky ? Material::Sky(skyZenith, skyHorizon, skyGround) : nullptr;
  RenderSettings::sun = sun;
}

// Resets the shared settings as a whole, including values set elsewhere.
void SceneAtmosphere::OnDestroy() { RenderSettings::Reset(); }

}  // namespace sl::game
