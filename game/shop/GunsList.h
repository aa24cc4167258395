#pragma once
// One rifle of the weapon shop's table (scene data, in id order): what it costs, when it can be
// bought, what it does in play (damage of one shot, cartridges per magazine, both applied with
// the fraction dropped) and how it looks (skin and icon). Fire rate and zoom-in speed are shown
// in the statistics panel only.
#include <memory>
#include <string>

namespace sl {
class Material;
}

namespace sl::game {

struct GunsList {
  int ID = 0;                      // equals the record's position in the table
  int UnlockLevel = 0;             // player level needed before it can be bought
  std::string Name;                // display name
  std::string SaveName;            // kept with the record; nothing reads it
  std::string Icon;                // row and offer icon (a sprite path)
  float Damage = 0.0f;             // [Units: health points per shot]
  float Magazine = 0.0f;           // [Units: cartridges]
  float FireRate = 0.0f;           // shown only
  float ZoomInSpeed = 0.0f;        // shown only
  int Price = 0;                   // [Units: cash]
  std::shared_ptr<Material> Skin;  // put on the rifle models
  int Status = 0;                  // kept with the record; ownership lives in the saved store
};

// Registers the record for content.
void RegisterGunsList();

}  // namespace sl::game
