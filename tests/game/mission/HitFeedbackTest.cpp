// Hit feedback at the reticle: which marker, call-out and score each kind of hit shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFlash.h"
#include "game/mission/HitFeedback.h"
#include "game/progress/GameManager_Korvid.h"

namespace sl::game {
namespace {

struct HitFeedbackTest : ::testing::Test {
  Application app;
  GameManager_Korvid* scores = GameObject::Create("GameManager_Korvid")->AddComponent<GameManager_Korvid>();
  HitFeedback* feedback = GameObject::Create("GameController")->AddComponent<HitFeedback>();

  static UiFlash* Flash(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->SetActive(false);
    return go->AddComponent<UiFlash>();
  }
  HitFeedbackTest() {
    scores->KillScore = 40;
    scores->HeadShootScore = 60;
    feedback->hitMarker = Flash("Hit");
    feedback->killMarker = Flash("Kill");
    feedback->headShotCallout = Flash("Head Shot");
    UiFlash* score = Flash("Score");
    feedback->scorePopup = score;
    feedback->scoreText = score->gameObject()->AddComponent<Text>();
  }
  bool Showing(const ObjectRef<UiFlash>& f) const { return f->gameObject()->activeSelf(); }
};

TEST_F(HitFeedbackTest, EachKindOfHitShowsItsMarkerCallOutAndScore) {
  struct Case {
    const char* name;
    void (*hit)(HitFeedback&);
    bool hitMarker, killMarker, callout;
    std::string score;  // empty: no pop-up
  };
  const Case cases[] = {
      {"a wound", [](HitFeedback& f) { f.Hit(); }, true, false, false, ""},
      {"a body-shot kill", [](HitFeedback& f) { f.Kill(false); }, false, true, false, "+40"},
      // a head shot pays as it lands; the kill it makes earns nothing more
      {"a head-shot kill", [](HitFeedback& f) { f.HeadShotCallback(); f.Kill(true); }, false, true, true, "+60"},
      {"a head shot that only wounds", [](HitFeedback& f) { f.HeadShotCallback(); f.Hit(); }, true, false, true,
       "+60"},
      // a soldier hit in the head earlier and finished by a body shot
      {"a kill after a head shot", [](HitFeedback& f) { f.Kill(true); }, false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hit(*feedback);
    EXPECT_EQ(Showing(feedback->hitMarker), c.hitMarker);
    EXPECT_EQ(Showing(feedback->killMarker), c.killMarker);
    EXPECT_EQ(Showing(feedback->headShotCallout), c.callout);
    EXPECT_EQ(Showing(feedback->scorePopup), !c.score.empty());
    if (!c.score.empty()) {
      EXPECT_EQ(feedback->scoreText->text, c.score);
    }
    app.RunFor(1.5f);  // every flash is over
    EXPECT_FALSE(Showing(feedback->killMarker) || Showing(feedback->scorePopup) || Showing(feedback->headShotCallout));
  }
}

}  // namespace
}  // namespace sl::game
