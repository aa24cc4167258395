/*
 * Describes the rifle record to the content system, tying each field name to its struct member; a
 * field added to GunsList must be listed here as well to be registered.
 */
#include "game/shop/GunsList.h"

#include "engine/content/RecordInfo.h"
#include "engine/render/Material.h"

namespace sl::game {

void RegisterGunsList() {
  RecordInfo::Register<GunsList>("GunsList")
      .Field("ID", &GunsList::ID)
      .Field("UnlockLevel", &GunsList::UnlockLevel)
      .Field("Name", &GunsList::Name)
      .Field("SaveName", &GunsList::SaveName)
      .Field("Icon", &GunsList::Icon)
      .Field("Damage", &GunsList::Damage)
      .Field("Magazine", &GunsList::Magazine)
      .Field("FireRate", &GunsList::FireRate)
      .Field("ZoomInSpeed", &GunsList::ZoomInSpeed)
      .Field("Price", &GunsList::Price)
      .Field("Skin", &GunsList::Skin)
      .Field("Status", &GunsList::Status);
}

}  // namespace sl::game
