#pragma once
// The mission intro's hook on the sniper character: while "lookat" is set the character turns
// (about its vertical axis) to face its target, by default the player's rifle and arms model;
// ChangePlayer, called by an event near the end of the reload animation, hands the view back
// to the first-person player after a kill camera cut.
#include "engine/core/Component.h"
#include "game/weapon/IntroCharacter.h"

namespace sl {
class Animator;
class Renderer;
}  // namespace sl

namespace sl::game {

class StartAnimation;

class CharacterEvent : public Component, public IntroCharacter {
  SL_OBJECT(CharacterEvent, Component)

 public:
  static constexpr float kDefaultPositionDelay = 0.5f;  // [Units: s]
  static constexpr int kPlayerLayer = 11;
  static constexpr const char* kRifleProp = "Rifle";  // the prop of the character template

  ObjectRef<Animator> anim;                      // this character's, taken before the first frame
  ObjectRef<Transform> Target;                   // what to face; none takes the player's model
  bool lookat = false;                           // face Target every frame
  ObjectRef<StartAnimation> _StartAnimation;     // put back at the mission's pose after a hand-back
  ObjectRef<Renderer> _meshRender;               // the character's rifle (the weapon shop gives it the skin)

  // The rifle's renderer: _meshRender, else (taken into it) the renderer of the character's
  // "Rifle" prop once the body is built; nullptr when the character carries none.
  Renderer* RifleRenderer();

  // Switches the level camera off and gives the player back its cameras, HUD and ray layer.
  // Once the game is over it does nothing, so a late event never undoes a death or failure view.
  void ChangePlayer();
  void defaultposition();
  // The kill camera's cut: face Target every frame while on.
  void FaceTarget(bool on) override { lookat = on; }
  // The kill camera's quick glance ends: ChangePlayer.
  void HandBack() override { ChangePlayer(); }

  void Start() override;
  void Update() override;
};

}  // namespace sl::game
