/*
 * Copies a shared material the first time a renderer asks for its own, and registers the renderer
 * when it wakes.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace sl {

void Renderer::Reflect(TypeBuilder<Renderer>& t) { t.Field("material", &Renderer::materialAsset); }

Material* Renderer::material() {
  if (!ownsMaterial_) {
    // The copy replaces materialAsset, so sharedMaterial() returns it too from here on.
    materialAsset = materialAsset ? materialAsset->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return materialAsset.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  materialAsset = std::move(m);
  // Null leaves the flag false, so a later material() makes a default one.
  ownsMaterial_ = materialAsset != nullptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  materialAsset = std::move(m);
  ownsMaterial_ = false;
}

void Renderer::Awake() {
  if (RenderSystem* rs = RenderSystem::Get()) rs->Add(this);
}

}  // namespace sl
