#pragma once
// The poses the game's unarmed and undead characters need beyond the engine's own: townsfolk
// and aliens standing, walking and running with empty hands, and a zombie standing hunched with
// its arms reaching out. Register() adds them to the pose library once, before any animator
// controller that names them is read.

namespace sl::game {

class CharacterPoses {
 public:
  // "unarmed_idle", "unarmed_walk", "unarmed_run", "zombie_idle".
  static void Register();
};

}  // namespace sl::game
