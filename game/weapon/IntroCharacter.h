#pragma once
// The sniper character the kill camera cuts to, as the camera sees it: while shown reloading it
// turns to face its target, the player's rifle, and near the end of the reload it hands the
// view back (CharacterEvent implements it).

namespace sl::game {

class IntroCharacter {
 public:
  virtual ~IntroCharacter() = default;
  // Face the target every frame (true) or stop turning.
  virtual void FaceTarget(bool on) = 0;
  // Give the view back to the first-person player now, as the end of the reload does.
  virtual void HandBack() = 0;
};

}  // namespace sl::game
