#pragma once
// An authoring tool that fills the weapon shop's art: set change and, at the next frame, record
// i of the table takes ID i, icon ModelSprite[i] and skin AllMaterial[i] for every i below the
// number of materials (and of records and icons). With the flag clear it does nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Material;
}

namespace sl::game {

class GunsShop;

class StoreSetupEditorMode : public Component {
  SL_OBJECT(StoreSetupEditorMode, Component)

 public:
  bool change = false;                                 // fill the art at the next frame
  std::vector<std::shared_ptr<Material>> AllMaterial;  // skins by rifle id
  std::vector<std::string> ModelSprite;                // icons by rifle id
  ObjectRef<GunsShop> _GunsShop;

  void Update() override;
};

}  // namespace sl::game
