#pragma once
// A rifle model's skin slot: the renderer whose material shows the equipped rifle's skin. One
// sits on the shop's preview model, one on the player. No behaviour of its own.
#include "engine/core/Component.h"

namespace sl {
class Renderer;
}

namespace sl::game {

class StoreModel : public Component {
  SL_OBJECT(StoreModel, Component)

 public:
  ObjectRef<Renderer> _meshRender;  // the rifle's renderer
};

}  // namespace sl::game
