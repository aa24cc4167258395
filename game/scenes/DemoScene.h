#pragma once
// A look at the renderer before the game's scenes exist: a street of a desert town in late
// afternoon light with cover, a soldier and a civilian, a tracer, sparks, smoke, and a rifle
// drawn by a second camera over the world, under the demo HUD (scope, readouts, touch controls).

namespace sl {

class Scene;

class DemoScene {
 public:
  static constexpr const char* kName = "Demo";
  static constexpr int kWeaponLayer = 8;  // "Weapon": drawn only by the weapon camera

  // Registers the scene under kName.
  static void Register();
  // Fills the active scene; always succeeds.
  static bool Build(Scene& scene);
};

}  // namespace sl
