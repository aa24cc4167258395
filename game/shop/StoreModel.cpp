#include "game/shop/StoreModel.h"

#include "engine/render/Renderer.h"

namespace sl::game {

void StoreModel::Reflect(TypeBuilder<StoreModel>& t) { t.Field("_meshRender", &StoreModel::_meshRender); }

}  // namespace sl::game
