/*
 * Applies one shared skin material to a rifle's main renderer and its extra parts, skipping
 * unlinked ones.
 */
#include "game/shop/StoreModel.h"

#include "engine/render/Renderer.h"

namespace sl::game {

void StoreModel::Reflect(TypeBuilder<StoreModel>& t) {
  t.Field("_meshRender", &StoreModel::_meshRender).Field("SkinParts", &StoreModel::SkinParts);
}

void StoreModel::SetSkin(const std::shared_ptr<Material>& skin) {
  // A missing skin leaves the current materials in place.
  if (!skin) return;
  if (Renderer* r = _meshRender.get()) r->SetSharedMaterial(skin);
  for (const auto& part : SkinParts)
    if (Renderer* r = part.get()) r->SetSharedMaterial(skin);
}

}  // namespace sl::game
