/*
 * Moves the preview model straight to one of two stored world poses, with no blending in between.
 */
#include "game/shop/LookShopModel.h"

#include "engine/core/Transform.h"

namespace sl::game {

void LookShopModel::Reflect(TypeBuilder<LookShopModel>& t) {
  t.Field("GunPosition", &LookShopModel::GunPosition)
      .Field("GunRotation", &LookShopModel::GunRotation)
      .Field("CustomPosition", &LookShopModel::CustomPosition)
      .Field("CustomRotation", &LookShopModel::CustomRotation)
      .Method("SwipePosition", &LookShopModel::SwipePosition);
}

void LookShopModel::SwipePosition(int check) {
  // Any non-zero value, 1 or -1 alike, selects the rifle pose; position and rotation are set
  // together so the two poses never mix.
  if (check != 0) {
    transform()->SetPosition(GunPosition);
    transform()->SetRotation(GunRotation);
  } else {
    transform()->SetPosition(CustomPosition);
    transform()->SetRotation(CustomRotation);
  }
}

}  // namespace sl::game
