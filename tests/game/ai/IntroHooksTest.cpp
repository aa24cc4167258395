// The mission intro's hooks: the sniper character facing the player and handing the view back,
// the state behaviour that opens the start panel, and the one-time two-axis aim.
#include "AiFixture.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "game/ai/CharacterEvent.h"
#include "game/ai/IdleStarter.h"
#include "game/ai/LookCordinat.h"
#include "game/weapon/PlayerCheck.h"
#include "game/progress/GameManager.h"
#include "game/scenes/StartAnimation.h"

namespace sl::aitest {
namespace {

// The player with its cameras and model, the director's HUD and level camera, and the sniper
// character with its hook.
struct Intro : AiLevel {
  GameObject* player = nullptr;
  Camera* playerCamera = nullptr;
  Camera* gunCamera = nullptr;
  GameObject* model = nullptr;
  MissionDirector* director = nullptr;
  Camera* levelCamera = nullptr;
  AudioListener* levelListener = nullptr;
  game::test::ControllerDouble* controller = nullptr;
  GameObject* sniper = nullptr;
  CharacterEvent* hook = nullptr;

  // The scene starts in the opposite state from a hand-back: the player's camera is off, the
  // weapon camera's object and the HUD pieces are inactive, and the player is on layer 2.
  // HandedBack can then turn true only if the hook changes these things.
  void SetUp() override {
    TypeRegistry::Instance().Register<PlayerCheck>();
    // The flag is static and outlives a test, so it is cleared here and again in TearDown; a
    // leftover true would block the hand-back.
    GameManager::isGameOver = false;
    player = GameObject::Create("Player");
    player->SetLayer(2);
    player->transform()->SetPosition({0, 10, 0});
    GameObject* eye = GameObject::Create("Main Camera", player->transform());
    playerCamera = eye->AddComponent<Camera>();
    playerCamera->SetEnabled(false);
    GameObject* gun = GameObject::Create("Weapon Camera", eye->transform());
    gunCamera = gun->AddComponent<Camera>();
    model = GameObject::Create("Arms", gun->transform());
    model->transform()->SetLocalPosition({0.3f, -0.3f, 1.0f});
    gun->SetActive(false);
    auto* check = player->AddComponent<PlayerCheck>();
    check->cameraMain = playerCamera;
    check->GunCamera = gunCamera;
    check->CharcterBaxan = model;

    controller = game::test::OnGameController<game::test::ControllerDouble>("Level");
    controller->Player = player;
    director = Director();
    GameObject* overview = GameObject::Create("Level Camera");
    levelCamera = overview->AddComponent<Camera>();
    levelListener = overview->AddComponent<AudioListener>();
    director->LevelCamera = levelCamera;
    director->CrossHair = GameObject::Create("CrossHair")->AddComponent<Image>();
    director->shootButton = GameObject::Create("Shoot Button");
    director->GrenadeButton = GameObject::Create("Grenade Button");
    for (GameObject* go : {director->CrossHair->gameObject(), director->shootButton.get(), director->GrenadeButton.get()})
      go->SetActive(false);

    sniper = GameObject::Create("Sniper");
    sniper->transform()->SetPosition({20, 0, 20});
    sniper->AddComponent<Animator>()->SetControllerPath("animators/sniper.json");
    hook = sniper->AddComponent<CharacterEvent>();
  }
  void TearDown() override { GameManager::isGameOver = false; }

  // True only when the whole switch took place. One missing part already makes it false, so a
  // false result does not show that nothing was changed; a test for that has to look at the parts
  // one by one.
  bool HandedBack() const {
    return !levelCamera->enabled() && !levelListener->enabled() && playerCamera->enabled() &&
           gunCamera->gameObject()->activeSelf() && director->CrossHair->gameObject()->activeSelf() &&
           director->shootButton->activeSelf() && director->GrenadeButton->activeSelf() && player->layer() == 11;
  }
};

TEST_F(Intro, TheCharacterTurnsUprightToFaceThePlayersModelWhileLookatIsSet) {
  app.Frame();
  EXPECT_EQ(hook->Target.get(), model->transform()) << "the player's model when none is set";
  EXPECT_EQ(hook->anim.get(), sniper->GetComponent<Animator>());
  Quaternion before = sniper->transform()->rotation();
  app.Frame();
  EXPECT_EQ(sniper->transform()->rotation(), before) << "still while lookat is clear";

  hook->lookat = true;
  app.Frame();
  Vector3 to = model->transform()->position() - sniper->transform()->position();
  // Height is dropped because the character turns about the vertical only. With the cameras at the
  // player's origin the model is at (0.3, 9.7, 1), so the line from the sniper is (-19.7, 9.7,
  // -19); keeping the 9.7 would tilt the expected direction by about 19.5 degrees, far over the
  // 0.1 degree limit.
  Vector3 flat(to.x, 0, to.z);
  EXPECT_LT(Vector3::Angle(sniper->transform()->forward(), flat), 0.1f);
  EXPECT_NEAR(Vector3::Angle(sniper->transform()->up(), Vector3::up), 0.0f, 0.01f)
      << "the model stands 10 m higher, yet the character stays upright";

  player->transform()->SetPosition({-20, 10, 0});
  app.Frame();
  to = model->transform()->position() - sniper->transform()->position();
  EXPECT_LT(Vector3::Angle(sniper->transform()->forward(), Vector3(to.x, 0, to.z)), 0.1f) << "it follows every frame";
}

TEST_F(Intro, TheReloadEventHandsTheViewBackToThePlayer) {
  GameManager::SetMissionCount(1);
  auto* pose = sniper->AddComponent<StartAnimation>();
  // Two different poses show which entry is used: mission 1 must end at the second, (5, 0, 7),
  // while the first would leave the sniper at (1, 0, 1).
  pose->Position = {Vector3(1, 0, 1), Vector3(5, 0, 7)};
  hook->_StartAnimation = pose;
  hook->lookat = true;
  app.Frame();
  // Set again after the first frame, so that ending at (5, 0, 7) has to come from the hand-back
  // and not from anything the pose component did on starting.
  sniper->transform()->SetPosition({20, 0, 20});
  LogCapture log;
  // Playing from time 0 makes the waits below count from the start of the clip. The event must
  // fall between 2.4 and 2.6 seconds; a pose change half a second later is then due between 2.9
  // and 3.1, after the check that the sniper has not moved and before the last one at 3.15.
  sniper->GetComponent<Animator>()->Play("CoverLo_ReloadL", 0, 0.0f);
  app.RunFor(2.4f);
  EXPECT_FALSE(log.Contains("Event")) << "the event sits near the end of the reload";
  app.RunFor(0.2f);
  EXPECT_TRUE(log.Contains("Event"));
  EXPECT_TRUE(HandedBack());
  EXPECT_FALSE(hook->lookat);
  EXPECT_EQ(sniper->transform()->position(), Vector3(20, 0, 20));
  app.RunFor(0.55f);
  EXPECT_EQ(sniper->transform()->position(), Vector3(5, 0, 7)) << "back at the mission's pose half a second later";
}

TEST_F(Intro, AHandBackOnceTheGameIsOverLeavesTheDeathViewAlone) {
  app.Frame();
  GameManager::isGameOver = true;
  LogCapture log;
  // Called directly, without the animation event. The absent log line shows that the game-over
  // check comes before the hook logs, and the parts are checked singly because HandedBack would
  // also be false after a half-done switch.
  hook->ChangePlayer();
  EXPECT_TRUE(levelCamera->enabled());
  EXPECT_FALSE(playerCamera->enabled());
  EXPECT_FALSE(director->CrossHair->gameObject()->activeSelf());
  EXPECT_EQ(player->layer(), 2);
  EXPECT_FALSE(log.Contains("Event"));
}

TEST_F(Intro, AHandBackWithoutALevelSkipsWhatIsMissing) {
  Object::Destroy(director->gameObject());
  Object::Destroy(controller->gameObject());
  app.Frame();
  LogCapture log;
  hook->ChangePlayer();
  // The wait runs past the half-second mark, so the delayed step also has to cope with no pose
  // component being set. Unlike the game-over case the event is logged, yet the player stays on
  // layer 2.
  app.RunFor(0.6f);
  EXPECT_TRUE(log.Contains("Event"));
  EXPECT_EQ(player->layer(), 2);
}

TEST_F(Intro, TheIdleStateOpensTheStartPanelOnEnteringAndOnLeaving) {
  std::string error;
  // The zero duration lets Idle end in the frame that sets Go. With a blend the behaviour could
  // still be updating afterwards, and the count taken after that frame would go on rising.
  auto controllerAsset = AnimatorController::Parse(R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "length": 1, "behaviours": ["IdleStarter"]},
      {"name": "Walk", "length": 1}],
      "transitions": [{"from": "Idle", "to": "Walk", "duration": 0,
                       "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})",
                                                   "test/intro.json", &error);
  ASSERT_TRUE(controllerAsset) << error;
  auto* animator = GameObject::Create("Intro Character")->AddComponent<Animator>();
  animator->SetController(controllerAsset);
  LogCapture log;
  app.RunFrames(3);
  EXPECT_EQ(controller->startPanels, 1);
  for (const char* line : {"On Attack Update ", "On Attack Move ", "On Attack IK "}) EXPECT_GE(log.Count(line), 2) << line;
  animator->SetBool("Go", true);
  app.Frame();
  EXPECT_EQ(controller->startPanels, 2);
  int updates = log.Count("On Attack Update ");
  app.RunFrames(3);
  EXPECT_EQ(log.Count("On Attack Update "), updates) << "quiet once the state is left";
}

// A turret: the base turns about its vertical axis, the barrel above it tilts.
struct Aim : AiLevel {
  GameObject* turret = nullptr;
  Transform* base = nullptr;
  Transform* barrel = nullptr;
  Transform* target = nullptr;
  LookCordinat* aim = nullptr;

  void SetUp() override {
    turret = GameObject::Create("Turret");
    // LookCordinat aims when its object first becomes active, so the turret stays inactive until a
    // test has set the rotations and the target.
    turret->SetActive(false);
    base = turret->transform();
    base->SetPosition({2, 1, 3});
    barrel = GameObject::Create("Barrel", base)->transform();
    barrel->SetLocalPosition({0, 0.5f, 0});
    target = GameObject::Create("Target")->transform();
    aim = turret->AddComponent<LookCordinat>();
    aim->targetY = base;
    aim->targetX = barrel;
    aim->target = target;
  }
  float BarrelError() const { return Vector3::Angle(barrel->forward(), target->position() - barrel->position()); }
};

TEST_F(Aim, TheBarrelPointsAtTheTargetInAnyDirection) {
  struct Case {
    Vector3 offset;  // from the barrel
    const char* where;
  } cases[] = {
      {{0, 0, 10}, "ahead"},
      {{10, 0, 0}, "to the right"},
      {{-6, 4, -9}, "behind, to the left and above"},
      {{3, -12, 2}, "steeply below"},
  };
  for (const Case& c : cases) {
    base->SetLocalRotation(Quaternion::identity);
    barrel->SetLocalRotation(Quaternion::identity);
    // (2, 1.5, 3) is the barrel's own place: the base at (2, 1, 3) plus 0.5 up. For the offset
    // (-6, 4, -9) the horizontal distance is about 10.8, so the base has to turn about 146 degrees
    // to the left and the barrel to tilt up about 20.
    target->SetPosition(Vector3(2, 1.5f, 3) + c.offset);
    // The aim happens once per component, so each case activates a fresh copy and leaves the
    // original unaimed.
    GameObject* copy = Object::Instantiate(turret);
    copy->SetActive(true);
    auto* a = copy->GetComponent<LookCordinat>();
    Transform* b = a->targetX.get();
    EXPECT_LT(Vector3::Angle(b->forward(), target->position() - b->position()), 0.1f) << c.where;
    EXPECT_NEAR(Vector3::Angle(copy->transform()->up(), Vector3::up), 0.0f, 0.01f) << c.where << ": the base stays level";
  }
}

TEST_F(Aim, EachPartKeepsTheAxesItDoesNotAimWith) {
  base->SetLocalRotation(Quaternion::Euler(0, 0, 10));    // a base that leans
  barrel->SetLocalRotation(Quaternion::Euler(0, 0, 25));  // a barrel that rolls
  target->SetPosition({12, 6, 3});
  turret->SetActive(true);
  EXPECT_NEAR(base->localEulerAngles().z, 10.0f, 0.01f);
  EXPECT_NEAR(barrel->localEulerAngles().z, 25.0f, 0.01f);
  EXPECT_NEAR(barrel->localEulerAngles().y, 0.0f, 0.01f) << "the barrel never turns";
  // These fields hold the rotations from before the aim: the base has turned to face along x by
  // now, yet StaticRotY still has just the 10 degree lean.
  EXPECT_EQ(aim->StaticRotY, Quaternion::Euler(0, 0, 10));
  EXPECT_EQ(aim->StaticRotX, Quaternion::Euler(0, 0, 25));
}

TEST_F(Aim, TheAimHappensOnceWhenFirstActivated) {
  target->SetPosition({12, 1.5f, 3});
  app.Frame();
  EXPECT_EQ(base->localRotation(), Quaternion::identity) << "nothing before the object is activated";
  turret->SetActive(true);
  ASSERT_LT(BarrelError(), 0.1f);
  Quaternion aimed = barrel->rotation();
  // A far different direction, then a second activation: code that aimed on each update or each
  // enable would turn the barrel here. Its world rotation also reveals a turn of the base, its
  // parent.
  target->SetPosition({-5, 8, 40});
  app.RunFrames(5);
  turret->SetActive(false);
  turret->SetActive(true);
  app.RunFrames(5);
  EXPECT_EQ(barrel->rotation(), aimed);
}

TEST_F(Aim, WithoutATargetNothingTurns) {
  aim->target = nullptr;
  base->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  turret->SetActive(true);
  EXPECT_LT(Quaternion::Angle(base->localRotation(), Quaternion::Euler(0, 30, 0)), 1e-3f);
  EXPECT_EQ(barrel->localRotation(), Quaternion::identity);
}

}  // namespace
}  // namespace sl::aitest
