#pragma once
// The demo scene's HUD: balances at the top right, objectives at the top left, the timer at the
// top centre, ammunition and weapon name at the bottom right, the crosshair, an aim-speed slider,
// a pause button with its panel, the scope overlay (vignette, reticle, readiness ring) while the
// right button (or the on-screen AIM button) is held, the touch controls, and the shot sound on
// release of the left button (or the FIRE button).

namespace sl {

class GameObject;

class HudDemo {
 public:
  // Builds the HUD in the active scene; returns its root (the object holding the controller).
  static GameObject* Build();
};

}  // namespace sl
