/*
 * Hands a waking light to the render system, if one exists, and reflects its fields.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace sl {

void Light::Reflect(TypeBuilder<Light>& t) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); }

void Light::Awake() {
  if (RenderSystem* rs = RenderSystem::Get()) rs->Add(this);
}

}  // namespace sl
