#pragma once
// The base of everything a camera draws: a material (shared asset or this renderer's own copy)
// and the submission of draws into a camera pass.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace sl {

struct CameraPass;

class Renderer : public Component {
  SL_OBJECT(Renderer, Component)

 public:
  // This renderer's own material, copied from the shared one on first use; changing it
  // changes this renderer only.
  Material* material();
  // Makes m this renderer's own material.
  void SetMaterial(std::shared_ptr<Material> m);
  // The shared material asset (changing it changes every renderer that shares it).
  Material* sharedMaterial() const { return materialAsset.get(); }
  const std::shared_ptr<Material>& sharedMaterialPtr() const { return materialAsset; }
  // Swaps in a shared material; a later material() copies this one.
  void SetSharedMaterial(std::shared_ptr<Material> m);

  // World-space bounds of what this draws; false when unknown (never culled).
  virtual bool GetWorldBounds(Bounds& out) const {
    (void)out;
    return false;
  }
  // Adds this renderer's draws to a camera's pass; called for active, enabled renderers on the
  // camera's culling mask.
  virtual void Submit(CameraPass& pass) = 0;

  void Awake() override;

  std::shared_ptr<Material> materialAsset;  // "material" in content

 private:
  bool ownsMaterial_ = false;
};

}  // namespace sl
