// The player's health: hits, the health kit, the alarm damage, death and the time-out failure.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/DamageDirectionIndicator.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/weapon/PlayerCheck.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/progress/GameManager.h"
#include "game/weapon/CameraShake.h"
#include "game/weapon/KillCamera.h"
#include "tests/game/mission/MissionEndFixture.h"

namespace sl::game {
namespace {

// Hears the player's named messages.
class DeathEar : public Component {
  SL_OBJECT(DeathEar, Component)

 public:
  int heard = 0;
  void PlayerDead() { ++heard; }
};
// The method is registered under its name so that a message sent by name can reach it.
void DeathEar::Reflect(TypeBuilder<DeathEar>& t) { t.Method("PlayerDead", &DeathEar::PlayerDead); }

// 44100 samples at 44100 Hz last one second, long enough to be still playing when a test looks a
// few frames later.
std::shared_ptr<AudioClip> Clip(const char* name) { return AudioClip::Create(name, 44100, 1, 44100); }

// Wires the director, the controller and the player by hand, then runs one frame before the test
// body starts. The raw pointers refer to objects of the scene, and the fixture keeps them just to
// look at the results.
class PlayerHealthTest : public test::MissionEndFixture {
 protected:
  PlayerHealthTest() {
    PlayerPrefs::SetInt("FirstLogin", 1);  // not the first entry: the mission stays as saved
    GameManager::SetMissionCount(3);
    killCamera = GameObject::Create("KillCamera")->AddComponent<KillCamera>();

    // The director and the controller with the HUD pieces the player's health uses.
    GameObject* controller = GameObject::Create("GameController");
    // The object stays inactive while its components are added and filled in, so that they wake
    // with their references already set. Activating it earlier would wake them with empty fields.
    controller->SetActive(false);
    director = controller->AddComponent<InGame>();
    level = controller->AddComponent<LevelController_Korvid>();
    GameObject* hud = GameObject::Create("HurtCanvas");
    director->HurtCanvas = hud->AddComponent<Canvas>();
    director->HealthBarSlider = bar = GameObject::Create("HealthBar", hud->transform())->AddComponent<Slider>();
    bar->maxValue = 100.0f;
    healSound = GameObject::Create("HealthAudio")->AddComponent<AudioSource>();
    healSound->playOnAwake = false;
    director->HealthAudio = healSound;
    director->HealthAudioClip = {heal, full};
    GameObject* levelCam = GameObject::Create("LevelCamera");
    director->LevelCamera = levelCamera = levelCam->AddComponent<Camera>();
    // The camera and its listener start disabled, so the death test can tell that dying switched
    // them on.
    levelCamera->SetEnabled(false);
    listener = levelCam->AddComponent<AudioListener>();
    listener->SetEnabled(false);
    for (const char* name : {"Crosshair", "Ammo"}) director->DeadFalse.push_back(GameObject::Create(name));
    level->MissionFailedPanel = failedPanel = GameObject::Create("MissionFailedPanel");
    failedPanel->SetActive(false);
    level->DeadMainText = deadTitle = GameObject::Create("DeadMain")->AddComponent<Text>();
    level->DeadAciqlamaText = deadText = GameObject::Create("DeadText")->AddComponent<Text>();
    level->HealthCountIG = kitCount = GameObject::Create("HealthCount")->AddComponent<Text>();
    level->HealthButtonInGame = kitButton = GameObject::Create("HealthButton");
    controller->SetActive(true);

    // The player, with its fields set before it wakes as content sets them.
    player = GameObject::Create("Player");
    player->SetActive(false);
    player->SetTag("Player");
    GameObject* camObj = GameObject::Create("MainCamera", player->transform());
    auto* check = player->AddComponent<PlayerCheck>();
    check->cameraMain = camObj->AddComponent<Camera>();
    // The listener sits on the same object as the health component, where the death message is
    // expected.
    ear = player->AddComponent<DeathEar>();
    health = player->AddComponent<SimplePlayerHealth>();
    health->cameraShake = shake = camObj->AddComponent<CameraShake>();
    health->HitSource = hitSound = player->AddComponent<AudioSource>();
    hitSound->playOnAwake = false;
    health->HitClip = {Clip("hit")};
    health->hurtPrefab = MakeTemplate(R"({"name": "Hurt", "components": [{"type": "RectTransform"}, {"type": "Image"}]})");
    player->SetActive(true);
    level->Player = player->transform();
    app->Frame();
  }

  // A shooter with a humanoid skeleton at a point.
  GameObject* Shooter(const Vector3& at) {
    GameObject* go = GameObject::Create("Soldier");
    go->transform()->SetPosition(at);
    go->AddComponent<Animator>();
    GameObject::Create("Hips", go->transform());
    return go;
  }
  void Hit(GameObject* shooter, float damage) {
    health->TakeDamage(Vector3::zero, Vector3::forward, damage, nullptr, shooter);
  }
  // The target the kill camera was last asked to show.
  Transform* KillCamTarget() { return killCamera->enemy.get(); }
  int Markers() const { return director->HurtCanvas->transform()->childCount() - 1; }  // less the bar

  // Member initialisers run before the constructor's body, so both clips exist by the time
  // HealthAudioClip is filled.
  std::shared_ptr<AudioClip> heal = Clip("heal"), full = Clip("full");
  KillCamera* killCamera = nullptr;
  InGame* director = nullptr;
  LevelController_Korvid* level = nullptr;
  Slider* bar = nullptr;
  AudioSource* healSound = nullptr;
  Camera* levelCamera = nullptr;
  AudioListener* listener = nullptr;
  GameObject* failedPanel = nullptr;
  Text *deadTitle = nullptr, *deadText = nullptr, *kitCount = nullptr;
  GameObject* kitButton = nullptr;
  GameObject* player = nullptr;
  DeathEar* ear = nullptr;
  SimplePlayerHealth* health = nullptr;
  CameraShake* shake = nullptr;
  AudioSource* hitSound = nullptr;
};

TEST_F(PlayerHealthTest, TenHitsOfTenKillThePlayerAndOpenTheFailurePanel) {
  GameObject* soldier = Shooter({0, 0, 30});
  LogCapture log;
  // Nine hits of 10 take the health from 100 to 10, one hit short of death.
  for (int i = 0; i < 9; ++i) {
    Hit(soldier, 10.0f);
    app->Frame();
  }
  EXPECT_FLOAT_EQ(health->health, 10.0f);
  EXPECT_FLOAT_EQ(bar->value(), 10.0f);
  EXPECT_TRUE(shake->shaketrue);
  EXPECT_TRUE(hitSound->isPlaying());
  EXPECT_EQ(health->Killer.get(), soldier->transform()->Find("Hips"));
  EXPECT_EQ(Markers(), 1);  // one shooter, one marker
  EXPECT_FALSE(health->dead);

  Hit(soldier, 10.0f);  // health 0 counts as dead
  app->Frame();
  EXPECT_TRUE(health->dead);
  EXPECT_EQ(ear->heard, 1);
  EXPECT_EQ(KillCamTarget(), soldier->transform()->Find("Hips"));
  EXPECT_TRUE(GameManager::isGameOver);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_TRUE(levelCamera->enabled());
  EXPECT_TRUE(listener->enabled());
  for (auto& go : director->DeadFalse) EXPECT_FALSE(go->activeSelf());
  // The two spaces are part of the logged text and must match.
  EXPECT_EQ(log.Count("Game  Over from Knife"), 1);

  // The panel opens between 0.4 s and 0.55 s after death, while the player's own object is already
  // inactive.
  app->RunFor(0.4f);
  EXPECT_FALSE(failedPanel->activeSelf());
  app->RunFor(0.15f);
  EXPECT_TRUE(failedPanel->activeSelf());
  EXPECT_EQ(deadTitle->text, "You died");
  EXPECT_EQ(deadText->text, "Your mission has failed.");
  EXPECT_TRUE(sl::test::Logged(Analytics(), "Dead", "Mission 3"));
  // Another second shows that death is handled once and not again on later frames.
  app->RunFor(1.0f);
  EXPECT_EQ(ear->heard, 1);
  EXPECT_EQ(log.Count("Game  Over from Knife"), 1);
}

TEST_F(PlayerHealthTest, HealthKitRunsHealthUpToOneHundredOverAHitDuringIt) {
  GameManager::SetHealth(1);
  health->health = 40.0f;
  InputScript keys;
  keys.Press(KeyCode::H).AtFrame(2).Release(KeyCode::H);
  keys.Play();
  app->Frame();
  EXPECT_EQ(healSound->clip, heal);
  EXPECT_TRUE(healSound->isPlaying());
  EXPECT_EQ(GameManager::Health(), 0);
  EXPECT_EQ(kitCount->text, "0");
  EXPECT_FALSE(kitButton->activeSelf());

  app->RunFor(0.5f);
  const float before = health->health;
  // Halfway values show that the kit fills the health over time and not in one jump.
  EXPECT_GT(before, 40.0f);
  EXPECT_LT(before, 100.0f);
  // The hit counts at once, yet one frame later the health is above its value before the hit. The
  // refill therefore sets the health from its own progress; adding a small step to the reduced
  // value would not make up 30 in a frame.
  Hit(Shooter({5, 0, 5}), 30.0f);
  EXPECT_FLOAT_EQ(health->health, before - 30.0f);
  app->Frame();
  EXPECT_GT(health->health, before);  // the next step writes over the hit
  EXPECT_EQ(healSound->clip, heal);
  app->RunFor(1.0f);
  EXPECT_EQ(health->health, 100.0f);
  EXPECT_EQ(healSound->clip, full);  // played on the step that reached 100
  EXPECT_TRUE(healSound->isPlaying());

  // Without a kit the key does nothing.
  health->health = 50.0f;
  InputScript again;
  again.Press(KeyCode::H).AtFrame(2).Release(KeyCode::H);
  again.Play();
  // The first refill was over within 1.5 s, so two seconds would show a second one.
  app->RunFor(2.0f);
  EXPECT_EQ(health->health, 50.0f);
  EXPECT_EQ(GameManager::Health(), 0);
}

TEST_F(PlayerHealthTest, AlarmDamageWithNoSoldiersLeftMarksThePlayerAndStopsAtDeath) {
  health->Alarm();
  // The first step falls between 0.45 s and 0.55 s and takes 10; the steps then repeat every half
  // second.
  app->RunFor(0.45f);
  EXPECT_FLOAT_EQ(health->health, 100.0f);
  app->RunFor(0.1f);
  EXPECT_FLOAT_EQ(health->health, 90.0f);
  // With no soldiers to list, the player's own transform is the one entry, and the damage marker
  // is kept under the player's hash code.
  ASSERT_EQ(director->AllSpawnEnemyRealTime.size(), 1u);
  EXPECT_EQ(director->AllSpawnEnemyRealTime[0].get(), player->transform());
  EXPECT_NE(health->hurtUI->MarkerOf(player->GetHashCode()), nullptr);
  app->RunFor(4.5f);  // the tenth step, at 5 s, leaves 0
  EXPECT_TRUE(health->dead);
  app->RunFor(3.0f);  // one more step sees the death and ends the repetition
  // Ten steps bring 100 down to 0 and the one after it leaves -10. Had the repetition gone on for
  // the whole 8 seconds, sixteen steps would have left -60.
  EXPECT_FLOAT_EQ(health->health, -10.0f);
  EXPECT_FALSE(health->IsInvoking("AlarmTake"));
}

TEST_F(PlayerHealthTest, MissionFiveTimeOutKillsThePlayerAfterAFifthOfASecond) {
  GameObject* soldier = Shooter({-20, 0, 0});
  // This hit leaves 95 and makes the soldier the recorded killer, which the kill camera check
  // below relies on.
  Hit(soldier, 5.0f);
  level->Mission = 5;
  level->TimerBool = level->timerIsRunning = true;
  level->timeRemaining = 0.05f;
  app->RunFor(0.1f);  // the time runs out
  EXPECT_FALSE(level->timerIsRunning);
  // The marker appears as soon as the time runs out, while the death itself comes later.
  EXPECT_NE(health->hurtUI->MarkerOf(player->GetHashCode()), nullptr);
  EXPECT_FALSE(health->dead);
  app->RunFor(0.2f);
  EXPECT_TRUE(health->dead);
  // The time-out takes 100 from the remaining 95, which gives -5; the health is not held at zero.
  EXPECT_FLOAT_EQ(health->health, -5.0f);
  // The time-out has no shooter of its own, so the camera shows the last soldier who hit the
  // player.
  EXPECT_EQ(KillCamTarget(), soldier->transform()->Find("Hips"));
  // From here the failure takes the same course as death by gunfire, with the same delay and the
  // same texts.
  app->RunFor(0.55f);
  EXPECT_TRUE(failedPanel->activeSelf());
  EXPECT_EQ(deadTitle->text, "You died");
  EXPECT_EQ(deadText->text, "Your mission has failed.");
}

}  // namespace
}  // namespace sl::game
