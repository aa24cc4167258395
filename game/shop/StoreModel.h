#pragma once
// A rifle model's skin slot: the renderer whose material shows the equipped rifle's skin, and the
// other body parts painted with it. One sits on the shop's preview model, one on the player.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Material;
class Renderer;
}  // namespace sl

namespace sl::game {

class StoreModel : public Component {
  SL_OBJECT(StoreModel, Component)

 public:
  ObjectRef<Renderer> _meshRender;               // the rifle's main renderer
  std::vector<ObjectRef<Renderer>> SkinParts;    // more parts that take the same skin

  // Puts the skin on the main renderer and every skin part; nothing for a missing skin.
  void SetSkin(const std::shared_ptr<Material>& skin);
};

}  // namespace sl::game
