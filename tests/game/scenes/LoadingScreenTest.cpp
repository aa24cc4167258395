// The persistent loading screen over asynchronous loads, and the small scene-entry components.
#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsController.h"
#include "game/progress/GameManager.h"
#include "game/scenes/CheckLoader.h"
#include "game/scenes/LoadingScreen.h"
#include "game/scenes/MainMenu_Korvid.h"
#include "game/scenes/SceneTransitioner.h"
#include "game/scenes/Splash.h"
#include "game/scenes/SpriteContainer.h"
#include "game/scenes/StartAnimation.h"

namespace sl::game {
namespace {

class LoadingTest : public test::GameFixture {
 protected:
  LoadingTest() {
    // The position in this list is the scene's build index, so "Game" is 2; the transitioner and
    // the menu tests below ask for it by that number.
    SceneManager::SetBuildList({"Startup", "Menu", "Game"});
    // The builders add nothing and report success, so a test sees the scene change without any
    // content.
    for (const char* name : {"Startup", "Menu", "Game"}) SceneManager::RegisterScene(name, [](Scene&) { return true; });
    // Well under the screen's one-second minimum, so that a test measures the hold and not the
    // load itself.
    SceneManager::SetAsyncLoadSeconds(0.2f);
    // A period the counter never reaches: the counter counts the cadence runs.
    GameManager::SetAdsPeriod(1000);
  }

  // The loading screen as the start-up scene holds it.
  LoadingScreen* MakeScreen(bool hidePercentage = false) {
    GameObject* root = GameObject::Create("LoadingScreen");
    root->AddComponent<CanvasGroup>();
    GameObject* bg = GameObject::Create("Background", root->transform());
    background = bg->AddComponent<Image>();
    hint = GameObject::Create("Hint", root->transform())->AddComponent<Text>();
    title = GameObject::Create("Mission", root->transform())->AddComponent<Text>();
    bar = GameObject::Create("Bar", root->transform())->AddComponent<Slider>();
    percent = GameObject::Create("Percent", root->transform())->AddComponent<Text>();
    auto* pack = root->AddComponent<SpriteContainer>();
    // One entry for each mission number from 0 to 8, with the number in its texts, so that a wrong
    // index shows up in the title, hint and picture.
    for (int m = 0; m <= 8; ++m)
      pack->MissionUIStart.push_back({"Mission " + std::to_string(m), "textures/loading/mission" + std::to_string(m) + ".png",
                                      "Hint " + std::to_string(m)});
    auto* ads = root->AddComponent<AdsController>();
    // Fields are set before the screen wakes, as content does.
    root->SetActive(false);
    auto* screen = root->AddComponent<LoadingScreen>();
    screen->spritePack = pack;
    screen->BackroudImage = background;
    screen->TutText = hint;
    screen->missionText = title;
    screen->SliderFillRectTransform = bar;
    screen->percentLoadedText = percent;
    screen->adsController = ads;
    screen->hidePercentageText = hidePercentage;
    // The screen wakes here with its references in place. It hides its own object in doing so,
    // which is why the first test finds it inactive before any load.
    root->SetActive(true);
    return screen;
  }

  // Percentage shown by a label text "Loading...NN%".
  static int Shown(const std::string& text) {
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(text.rfind("Loading...", 0), 0u) << text;
    // The prefix is ten characters long, and stoi stops at the percent sign: "Loading...90%" gives
    // 90.
    return std::stoi(text.substr(10));
  }

  Image* background = nullptr;
  Text* hint = nullptr;
  Text* title = nullptr;
  Slider* bar = nullptr;
  Text* percent = nullptr;
};

TEST_F(LoadingTest, ShortLoadIsHeldUntilOneSecondAndRunsTheCadenceOnce) {
  LoadingScreen* screen = MakeScreen();
  EXPECT_EQ(LoadingScreen::Instance, screen);
  EXPECT_FALSE(screen->gameObject()->activeSelf());  // hidden until a load

  screen->Show(SceneManager::LoadSceneAsync("Menu"));
  EXPECT_TRUE(screen->isLoading);
  EXPECT_TRUE(screen->gameObject()->activeSelf());
  int frames = 0;
  int highest = 0;
  // The limit of 300 frames turns a load that never activates into a failed check instead of an
  // endless loop.
  while (SceneManager::GetActiveScene().name() != "Menu" && frames < 300) {
    app->RunFrames(1);
    ++frames;
    // The label is read only while the old scene is still active. After the switch it says 100%,
    // which would hide the fact that a held load stops at 90%.
    if (SceneManager::GetActiveScene().name() != "Menu") highest = std::max(highest, Shown(percent->text));
  }
  // 0.2 s of loading, held to 1.0 s (60 frames of 1/60 s).
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 61);
  EXPECT_EQ(highest, 90);
  EXPECT_LE(bar->value(), 0.9f);
  EXPECT_EQ(AdsController::AdsPeriod(), 0);  // not yet: the cadence waits for the new scene

  app->RunFrames(1);  // the first frame in the new scene
  EXPECT_EQ(AdsController::AdsPeriod(), 1);
  EXPECT_TRUE(screen->didTriggerFadeOutAnimation);
  EXPECT_TRUE(screen->fading());
  EXPECT_EQ(percent->text, "Loading...100%");
  EXPECT_FLOAT_EQ(screen->barFillLocalScale.x, 1.0f);

  // One second is enough for the fade to end; the screen then hides itself and lets go of the
  // operation. The ads counter must not move again meanwhile.
  app->RunFor(1.0f);
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_FALSE(screen->isLoading);
  EXPECT_EQ(screen->currentLoadingOperation, nullptr);
  EXPECT_EQ(AdsController::AdsPeriod(), 1);

  // The screen survives the load and covers the next one, once more running the cadence once.
  screen->Show(SceneManager::LoadSceneAsync("Game"));
  app->RunFor(2.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_EQ(AdsController::AdsPeriod(), 2);
  EXPECT_EQ(LoadingScreen::Instance, screen);
}

TEST_F(LoadingTest, SecondScreenRemovesItself) {
  LoadingScreen* first = MakeScreen();
  // The reference tests false once its object is destroyed, where a raw pointer would dangle.
  // MakeScreen() also overwrites the fixture's widget pointers with the second screen's, so this
  // test reads none of them.
  ObjectRef<GameObject> second = MakeScreen()->gameObject();
  app->RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(LoadingScreen::Instance, first);
}

TEST_F(LoadingTest, ShowsThePictureHintNumberAndTitleOfTheSavedMission) {
  LoadingScreen* screen = MakeScreen();
  GameManager::SetMissionCount(3);
  // No frame runs between Show() and the checks: the picture and texts must be filled in by the
  // call itself. The saved count 3 picks entry 3 of the pack, and the number is put before that
  // entry's title.
  screen->Show(SceneManager::LoadSceneAsync("Game"));
  EXPECT_EQ(background->sprite, "textures/loading/mission3.png");
  EXPECT_EQ(hint->text, "Hint 3");
  EXPECT_EQ(title->text, "MISSION 3 \u00b7 Mission 3");
  // Before the first mission there is no number to show.
  GameManager::SetMissionCount(0);
  screen->Show(SceneManager::LoadSceneAsync("Game"));
  EXPECT_EQ(title->text, "Mission 0");
}

TEST_F(LoadingTest, HiddenPercentageLeavesOnlyTheBar) {
  LoadingScreen* screen = MakeScreen(true);
  screen->Show(SceneManager::LoadSceneAsync("Game"));
  // Six frames are 0.1 s, half of the 0.2 s load, so the bar has moved while the load is still
  // under way.
  app->RunFrames(6);
  EXPECT_FALSE(percent->gameObject()->activeInHierarchy());
  EXPECT_GT(bar->value(), 0.0f);
}

TEST_F(LoadingTest, SecondShowWhileALoadIsHeldDoesNotStall) {
  LoadingScreen* screen = MakeScreen();
  screen->Show(SceneManager::LoadSceneAsync("Menu"));
  app->RunFrames(10);
  // Ten frames are about 0.17 s, so the first load is still pending when the second replaces it on
  // the screen. The three seconds leave room for the hold and the fade, after which the last scene
  // asked for must be the active one.
  screen->Show(SceneManager::LoadSceneAsync("Game"));
  app->RunFor(3.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_FALSE(screen->isLoading);
}

TEST(LoadingScreenText, PercentageRoundsUp) {
  const struct {
    float progress;
    // A fraction of a percent counts as a whole one: 0.251 is 25.1 percent and shows as 26, while
    // 0.25 stays at 25.
    const char* text;
  } table[] = {{0.0f, "Loading...0%"},   {0.25f, "Loading...25%"}, {0.251f, "Loading...26%"},
               {0.9f, "Loading...90%"},  {1.0f, "Loading...100%"}};
  for (const auto& c : table) EXPECT_EQ(LoadingScreen::PercentText(c.progress), c.text) << c.progress;
}

TEST_F(LoadingTest, TransitionerStartsAHeldLoadUnderTheScreen) {
  LoadingScreen* screen = MakeScreen();
  GameObject* go = GameObject::Create("Play");
  go->SetActive(false);
  // The index is set while the object is inactive because the component acts as soon as it wakes;
  // 2 is "Game" in the build list.
  go->AddComponent<SceneTransitioner>()->sceneToTransitionTo = 2;
  go->SetActive(true);  // runs when created
  ASSERT_NE(screen->currentLoadingOperation, nullptr);
  // With activation disallowed, the load can finish without switching scenes, which lets the
  // screen decide when the new scene appears.
  EXPECT_FALSE(screen->currentLoadingOperation->allowSceneActivation);
  app->RunFor(2.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(LoadingTest, GuardSendsAScreenlessSceneToStartup) {
  SceneManager::LoadScene("Game");
  app->RunFrames(1);
  GameObject::Create("Guard")->AddComponent<CheckLoader>();
  app->RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Startup");

  // The screen is made while "Startup" is active and has to outlive the load of "Game". The guard
  // then finds it and leaves the scene alone, where the first half had no screen and was sent
  // back.
  MakeScreen();
  SceneManager::LoadScene("Game");
  app->RunFrames(1);
  GameObject::Create("Guard")->AddComponent<CheckLoader>();
  app->RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(LoadingTest, SplashAndMenuLoadTheirScenes) {
  GameObject::Create("Splash")->AddComponent<Splash>()->NextLevel = "Menu";
  // The two runs bracket the splash's wait: no switch by 0.4 s, and the next scene active by 0.6
  // s.
  app->RunFor(0.4f);
  EXPECT_NE(SceneManager::GetActiveScene().name(), "Menu");
  app->RunFor(0.2f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");

  LogCapture log;
  GameObject::Create("Menu")->AddComponent<MainMenu_Korvid>()->LoadInGame(2);
  EXPECT_TRUE(log.Contains("sceneName to load: 2"));
  app->RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(LoadingTest, IntroPoseFollowsTheSavedMission) {
  GameManager::SetMissionCount(2);
  GameObject* go = GameObject::Create("Intro");
  auto* intro = go->AddComponent<StartAnimation>();
  // The tables are filled after the component is added but before the first frame, which is when
  // the pose is applied. The saved mission count is the index, so 2 takes the third entry of both.
  intro->Position = {{0, 0, 0}, {1, 0, 0}, {2, 3, 4}};
  intro->Rotation = {Quaternion::identity, Quaternion::identity, Quaternion::Euler(0, 90, 0)};
  app->RunFrames(1);
  EXPECT_EQ(go->transform()->position(), Vector3(2, 3, 4));
  go->transform()->SetPosition({9, 9, 9});
  // ReloadSon() puts the pose back at once, without waiting for a frame.
  intro->ReloadSon();
  EXPECT_EQ(go->transform()->position(), Vector3(2, 3, 4));
  EXPECT_NEAR(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sl::game
