/*
 * Looks up one angle by the saved mission number and writes it to the scene's sky material, once
 * at start.
 */
#include "game/shop/SkyBoxRotation.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void SkyBoxRotation::Reflect(TypeBuilder<SkyBoxRotation>& t) { t.Field("SkyRotate", &SkyBoxRotation::SkyRotate); }

void SkyBoxRotation::Start() {
  Material* sky = RenderSettings::skybox.get();
  if (!sky) return;
  const int mission = GameManager::MissionCount();
  // Nine entries cover missions 0 to 8; a number outside the list logs a warning and leaves the
  // sky's rotation as it was.
  if (mission < 0 || mission >= static_cast<int>(SkyRotate.size())) {
    Debug::LogWarning("SkyBoxRotation on " + gameObject()->name() + ": no sky rotation for mission " +
                      std::to_string(mission) + " (" + std::to_string(SkyRotate.size()) + " entries)");
    return;
  }
  sky->SetFloat("_Rotation", SkyRotate[static_cast<size_t>(mission)]);
}

}  // namespace sl::game
