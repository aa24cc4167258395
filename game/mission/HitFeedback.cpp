/*
 * Plays the HUD flashes for hits and kills and shows the score earned. Each linked part is tested
 * before use, so a HUD that lacks some of them still shows the rest. The amounts come from the
 * scene's GameManager_Korvid, and without one no score appears.
 */
#include "game/mission/HitFeedback.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFlash.h"
#include "game/progress/GameManager_Korvid.h"

namespace sl::game {

void HitFeedback::Reflect(TypeBuilder<HitFeedback>& t) {
  t.Field("hitMarker", &HitFeedback::hitMarker)
      .Field("killMarker", &HitFeedback::killMarker)
      .Field("headShotCallout", &HitFeedback::headShotCallout)
      .Field("scorePopup", &HitFeedback::scorePopup)
      .Field("scoreText", &HitFeedback::scoreText)
      .Method("Hit", &HitFeedback::Hit)
      .Method("HeadShotCallback", &HitFeedback::HeadShotCallback);
}

std::string HitFeedback::ScoreText(int score) { return "+" + Str(score); }

void HitFeedback::Hit() {
  if (UiFlash* f = hitMarker.get()) f->Play();
}

void HitFeedback::Kill(bool headShot) {
  if (UiFlash* f = killMarker.get()) f->Play();
  // A head-shot kill shows no score here, because HeadShotCallback shows that one in the same
  // popup.
  if (!headShot)
    if (const GameManager_Korvid* scores = GameManager_Korvid::instance) ShowScore(scores->KillScore);
}

void HitFeedback::HeadShotCallback() {
  if (UiFlash* f = headShotCallout.get()) f->Play();
  if (const GameManager_Korvid* scores = GameManager_Korvid::instance) ShowScore(scores->HeadShootScore);
}

void HitFeedback::ShowScore(int score) {
  // A score of 0 or less leaves the text and the popup untouched, so a "+0" is not shown.
  if (score <= 0) return;
  if (Text* t = scoreText.get()) t->text = ScoreText(score);
  if (UiFlash* f = scorePopup.get()) f->Play();
}

}  // namespace sl::game
