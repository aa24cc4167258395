/*
 * Copies ids, icons and skins into the weapon table by position, once per request.
 */
#include "game/shop/StoreSetupEditorMode.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "game/shop/GunsShop.h"

namespace sl::game {

void StoreSetupEditorMode::Reflect(TypeBuilder<StoreSetupEditorMode>& t) {
  t.Field("change", &StoreSetupEditorMode::change)
      .Field("AllMaterial", &StoreSetupEditorMode::AllMaterial)
      .Field("ModelSprite", &StoreSetupEditorMode::ModelSprite)
      .Field("_GunsShop", &StoreSetupEditorMode::_GunsShop);
}

void StoreSetupEditorMode::Update() {
  if (!change) return;
  change = false;
  GunsShop* shop = _GunsShop.get();
  if (!shop) return;
  // The shortest list sets the limit: 30 materials, 28 icons and 25 records fill 25, and records
  // past the limit keep their contents.
  const size_t n = std::min({AllMaterial.size(), ModelSprite.size(), shop->_GunList.size()});
  for (size_t i = 0; i < n; ++i) {
    GunsList& r = shop->_GunList[i];
    // ShopSetup derives unlock levels from this id, so ids need to be set before it fills the
    // table.
    r.ID = static_cast<int>(i);
    r.Icon = ModelSprite[i];
    r.Skin = AllMaterial[i];
  }
}

}  // namespace sl::game
