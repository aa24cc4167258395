#pragma once
// The sniper character the kill camera cuts to, as the camera sees it: while shown reloading it
// turns to face its target, the player's rifle (CharacterEvent implements it).

namespace sl::game {

class IntroCharacter {
 public:
  virtual ~IntroCharacter() = default;
  // Face the target every frame (true) or stop turning.
  virtual void FaceTarget(bool on) = 0;
};

}  // namespace sl::game
