#pragma once
// What the player sees of a hit, at the reticle: a short marker for a hit, a stronger one for a
// kill, the "HEADSHOT" call-out and the score the hit earned ("+40" for a body-shot kill, "+60"
// for every head shot), each a UiFlash of the HUD. The director calls Hit and Kill; a head shot
// arrives as the "HeadShotCallback" message on the level's "GameController" object, where this
// component sits. The scores are the scene's (GameManager_Korvid).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class Text;
class UiFlash;
}  // namespace sl

namespace sl::game {

class HitFeedback : public Component {
  SL_OBJECT(HitFeedback, Component)

 public:
  ObjectRef<UiFlash> hitMarker;        // a hit that did not kill
  ObjectRef<UiFlash> killMarker;       // a kill
  ObjectRef<UiFlash> headShotCallout;  // "HEADSHOT"
  ObjectRef<UiFlash> scorePopup;       // the score earned
  ObjectRef<Text> scoreText;           // its text

  // A hit that did not kill.
  void Hit();
  // A kill; a body-shot kill earns the kill score (a soldier hit in the head earned his by then).
  void Kill(bool headShot);
  // A head hit: the call-out and the head-shot score.
  void HeadShotCallback();

  // "+40".
  static std::string ScoreText(int score);

 private:
  void ShowScore(int score);
};

}  // namespace sl::game
