// Protected characters: any hurt fails the mission once and says why, a bleeding civilian
// follows the clock, and nothing changes once the mission is decided.
#include "CharacterFixture.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/CivilHealth.h"
#include "game/ai/HealthBillboardManager.h"
#include "game/progress/GameManager.h"
#include "game/weapon/AutoTarget.h"

namespace sl::aitest {
namespace {

struct Civilians : Characters {
  void SetUp() override {
    Characters::SetUp();
    GameManager::isGameOver = false;
    // The overview camera the view goes to and a HUD piece it hides.
    GameObject* cam = GameObject::Create("Level Camera");
    director->LevelCamera = cam->AddComponent<Camera>();
    // Starts switched off, so that finding it on later shows the failure turned it on.
    director->LevelCamera->SetEnabled(false);
    hudPiece = GameObject::Create("HUD");
    // The director's list of objects that a failure switches off.
    director->DeadFalse.emplace_back(hudPiece);
  }
  void TearDown() override { GameManager::isGameOver = false; }
  CivilHealth* Civilian(const std::string& prefab = "prefabs/Civilian.json") {
    GameObject* go = Make(prefab, {0, 0, 0});
    return go ? go->GetComponent<CivilHealth>() : nullptr;
  }
  GameObject* hudPiece = nullptr;
};

TEST_F(Civilians, AnyHurtFailsTheMissionOnceAndHandsTheViewToTheCivilian) {
  struct Case {
    const char* what;
    float damage;
    float panelAfter;  // seconds from the hit to the failure panel
    bool dies;
  } cases[] = {{"wounded", 5.0f, 1.5f, false}, {"killed", 150.0f, 0.2f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager::isGameOver = false;
    level->failures.clear();
    // The case before switched the player and the HUD piece off; they must be on again for their
    // going to mean anything.
    player->SetActive(true);
    hudPiece->SetActive(true);
    CivilHealth* civil = Civilian();
    ASSERT_NE(civil, nullptr);
    // Tells after the run whether the steering was destroyed, which separates a dead civilian from
    // a wounded one.
    ObjectRef<AutoTarget> steer = civil->GetComponent<AutoTarget>();
    LogCapture log;
    Hit(civil->gameObject(), HumanBodyBones::Chest, c.damage);
    // No frame has run since the hit, so the flag, the player, the camera and the HUD must all
    // change within the hit call itself.
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_FALSE(player->activeSelf()) << "the player goes";
    EXPECT_TRUE(director->LevelCamera->enabled()) << "the overview camera takes the view";
    EXPECT_FALSE(hudPiece->activeSelf());
    EXPECT_EQ(log.Count("Game  Over from Knife"), 1);
    // A second wound repeats nothing: one failure, one panel.
    if (!c.dies) Hit(civil->gameObject(), HumanBodyBones::LeftFoot, 5.0f);
    // Stops a tenth of a second short of the panel: 1.4 s after a wound, 0.1 s after a kill.
    app.RunFor(c.panelAfter - 0.1f);
    EXPECT_TRUE(level->failures.empty()) << "the panel waits";
    // Long enough for the panel and for a wrongly repeated one to follow it.
    app.RunFor(2.0f);
    ASSERT_EQ(level->failures.size(), 1u);
    EXPECT_EQ(level->failures[0], "Civilian died");
    EXPECT_EQ(level->explanations[0], "Unfortunately, you could not protect the civilian. died");
    EXPECT_EQ(log.Count("Game  Over from Knife"), 1);
    EXPECT_EQ(civil->dead, c.dies);
    EXPECT_EQ(civil->GetComponent<Animator>()->GetBool("Dead"), c.dies) << "only a death plays dead";
    EXPECT_EQ(static_cast<bool>(steer), !c.dies) << "a wounded civilian keeps walking; a dead one keeps its body only";
    // The second wound is still counted although the game is over by then, because this civilian
    // caused that end. Hits after an end that came from elsewhere leave the count at 0.
    EXPECT_EQ(civil->shotHits(), c.dies ? 1 : 2);
    Object::DestroyImmediate(civil->gameObject());
  }
}

TEST_F(Civilians, AHeadShotPlaysItsSoundEvenWhenTheCivilianLives) {
  CivilHealth* civil = Civilian();
  ASSERT_NE(civil, nullptr);
  Hit(civil->gameObject(), HumanBodyBones::Head, 5.0f);
  // 100 - 5 x 10 = 50, so the civilian lives and the sound cannot come from a death.
  EXPECT_FLOAT_EQ(civil->health, 50.0f) << "a head hit counts tenfold";
  EXPECT_FALSE(civil->dead);
  EXPECT_EQ(director->headKillSounds, 1);
}

TEST_F(Civilians, AFrightenedCivilianStartsTheFearSequenceAsTheMissionFails) {
  CivilHealth* civil = Civilian();
  ASSERT_NE(civil, nullptr);
  // The flag comes from the template. Checking it first separates a change in the content from a
  // fear sequence that fails to start.
  ASSERT_TRUE(civil->Qorxmaq) << "the townsfolk frighten";
  Hit(civil->gameObject(), HumanBodyBones::Chest, 5.0f);
  EXPECT_EQ(director->fears, 1);
}

TEST_F(Civilians, OnceTheMissionIsWonOrLostElsewhereHitsChangeNothing) {
  struct Case {
    const char* what;
    bool won;
    bool gameOver;
  } cases[] = {{"won", true, false}, {"the player died", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CivilHealth* civil = Civilian();
    ASSERT_NE(civil, nullptr);
    // Both flags are written in each case, so the first case's win does not carry into the second
    // and either flag alone must be enough to block the hit.
    director->won = c.won;
    GameManager::isGameOver = c.gameOver;
    Hit(civil->gameObject(), HumanBodyBones::Chest, 150.0f);
    // Longer than the 1.5 s a wound's panel waits, so a late failure would show.
    app.RunFor(2.0f);
    EXPECT_FLOAT_EQ(civil->health, 100.0f);
    EXPECT_FALSE(civil->dead);
    EXPECT_TRUE(level->failures.empty());
    EXPECT_EQ(civil->shotHits(), 0);
    Object::DestroyImmediate(civil->gameObject());
  }
}

TEST_F(Civilians, EveryFailurePanelSaysWhatHappened) {
  struct Case {
    const char* what;
    const char* prefab;
    bool execute;  // the terrorists kill the hostage, nobody shoots
    const char* title;
  } cases[] = {
      {"an officer shot", "prefabs/Police.json", false, "Police officer down"},
      {"a hostage executed", "prefabs/Civilian.json", true, "Hostage executed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager::isGameOver = false;
    level->failures.clear();
    CivilHealth* civil = Civilian(c.prefab);
    ASSERT_NE(civil, nullptr);
    // The execution goes round the hit zones, which is why it must leave the count of shots at 0
    // while still failing the mission.
    if (c.execute) civil->Execute({5, 0, 5});
    else Hit(civil->gameObject(), HumanBodyBones::Chest, 150.0f);
    // A death's panel comes after about 0.2 s, so half a second is enough.
    app.RunFor(0.5f);
    ASSERT_EQ(level->failures.size(), 1u);
    EXPECT_EQ(level->failures[0], c.title);
    EXPECT_EQ(civil->shotHits(), c.execute ? 0 : 1);
    Object::DestroyImmediate(civil->gameObject());
  }
}

// A civilian whose health is driven by the level's clock instead of by hits. The base set-up runs
// first because the civilian needs its level, and one frame at the end lets the first clock
// reading reach the health.
struct Bleeding : Civilians {
  CivilHealth* civil = nullptr;
  void SetUp() override {
    Civilians::SetUp();
    civil = Civilian();
    ASSERT_NE(civil, nullptr);
    civil->Healtdecline = true;
    level->timer = true;
    level->secondsLeft = 150.0f;  // more than the civilian's health
    app.Frame();
  }
  float BarWidth() const { return civil->healthBar->sizeDelta.x; }
  bool BarShown() const { return civil->healthUI->gameObject()->activeSelf(); }
};

TEST_F(Bleeding, HealthFollowsTheClockAndTheBarShowsUnderTwentySecondsNeverWiderThanFull) {
  EXPECT_FLOAT_EQ(civil->health, 150.0f);
  // The width is capped: 150 points would otherwise draw the bar at one and a half times its full
  // size.
  EXPECT_FLOAT_EQ(BarWidth(), civil->originalBarScale);
  EXPECT_FALSE(BarShown());
  level->secondsLeft = 20.0f;
  app.Frame();
  EXPECT_FALSE(BarShown()) << "twenty seconds left is not yet fewer than twenty";
  level->secondsLeft = 19.5f;
  app.Frame();
  EXPECT_TRUE(BarShown());
  // 19.5 seconds left give 19.5 of 100 points, so 0.195 of the full width.
  EXPECT_FLOAT_EQ(BarWidth(), 0.195f * civil->originalBarScale);
  EXPECT_FALSE(civil->dead);
}

TEST_F(Bleeding, WhenTheTimeRunsOutTheCivilianDiesAndThePanelSaysSo) {
  // As the level controller's clock does: its last step goes below nothing, then it stops at 0.
  level->secondsLeft = -0.01f;
  app.Frame();
  // The negative reading alone does not kill while the timer still runs; the death comes in the
  // frames after the clock has stopped at 0.
  EXPECT_FALSE(civil->dead);
  level->timer = false;
  level->secondsLeft = 0.0f;
  app.RunFor(0.5f);
  EXPECT_TRUE(civil->dead);
  ASSERT_EQ(level->failures.size(), 1u);
  EXPECT_EQ(level->failures[0], "Civilian died");
  // Looks for a part of the text, as the cause is what matters here; the title is the same as for
  // a shot civilian.
  EXPECT_NE(level->explanations[0].find("bled out"), std::string::npos) << level->explanations[0];
  EXPECT_EQ(civil->shotHits(), 0) << "nobody shot it";
}

}  // namespace
}  // namespace sl::aitest
