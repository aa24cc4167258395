#pragma once
// Makes the weapon room's components and records creatable and settable from content.

namespace sl::game {

void RegisterWeaponTypes();

}  // namespace sl::game
