// The kill camera: its requests and their order, the opening view's enemy cycle, the cuts at a
// reload and at deaths, the hand-over at the start of play, and the two camera parts it drives.
#include <cmath>

#include "LevelStandIns.h"
#include "WeaponFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/render/Primitive.h"
#include "engine/render/Renderer.h"
#include "game/ai/CharacterEvent.h"
#include "game/ai/LookCordinat.h"
#include "game/weapon/PlayerCheck.h"
#include "game/shop/StoreBadge.h"
#include "game/shop/StoreModel.h"
#include "game/weapon/FieldOfViewFitter.h"
#include "game/progress/PlayerSettings.h"
#include "game/weapon/KillCamera.h"
#include "game/weapon/LookAtFollower.h"

namespace sl::game::test {

// Every "SetTarget" its object hears, in order.
class TargetLog : public Component {
  SL_OBJECT(TargetLog, Component)
 public:
  std::vector<Transform*> targets;
  void SetTarget(Transform* t) { targets.push_back(t); }
};
// Reflecting the method under this name is what lets a "SetTarget" message sent to the object
// reach the log.
inline void TargetLog::Reflect(TypeBuilder<TargetLog>& t) { t.Method("SetTarget", &TargetLog::SetTarget); }

namespace {

// Builds the whole level by hand around one kill camera: the player, the sniper character, three
// enemies, two camera stations and the director's HUD. The kill camera stays inactive until Begin,
// so a test can still change its fields first.
class KillCameraTest : public WeaponTest {
 protected:
  KillCameraTest() {
    TypeRegistry::Instance().Register<PlayerCheck>();
    TypeRegistry::Instance().Register<LookCordinat>();

    // The first-person player, inactive until play begins, facing +z.
    player = GameObject::Create("Player");
    player->SetActive(false);
    // The reload tests move the player to layer 2 and expect to find it on 11 again after the
    // hand-back.
    player->SetLayer(11);
    player->transform()->SetPosition(Vector3(0, 10, 0));
    GameObject* eye = GameObject::Create("Main Camera", player->transform());
    eye->transform()->SetLocalPosition(Vector3(0, 1.6f, 0));
    playerCamera = eye->AddComponent<Camera>();
    GameObject* gun = GameObject::Create("Weapon Camera", eye->transform());
    gunCamera = gun->AddComponent<Camera>();
    GameObject* arms = GameObject::Create("Arms", gun->transform());
    auto* check = player->AddComponent<PlayerCheck>();
    // The two cameras are switched in different ways during a cut: the main camera by its enabled
    // flag, the gun camera by the active state of its object.
    check->cameraMain = playerCamera;
    check->GunCamera = gunCamera;
    check->CharcterBaxan = arms;
    // Receives the follower's last target when the mission starts, which is how the player comes
    // to face what the opening view showed.
    look = player->AddComponent<LookCordinat>();
    look->targetY = player->transform();
    look->targetX = arms->transform();

    controller = OnGameController<ControllerDouble>("Level");
    controller->Player = player;

    // The sniper character behind cover, with the intro hook its reload event calls.
    sniper = GameObject::Create("Sniper");
    sniper->transform()->SetPosition(Vector3(4, 0, 20));
    sniperAnim = sniper->AddComponent<Animator>();
    // The state names and bools the tests check, such as CoverLo_ReloadL and Weapon, belong to
    // this controller.
    EXPECT_TRUE(sniperAnim->SetControllerPath("animators/sniper.json"));
    characterEvent = sniper->AddComponent<CharacterEvent>();

    for (int i = 0; i < 3; ++i) {
      GameObject* e = GameObject::Create("Enemy " + std::to_string(i));
      e->transform()->SetPosition(Vector3(-30.0f + 30.0f * static_cast<float>(i), 0, 80));
      enemies.push_back(e->transform());
    }

    // The kill camera, which is also the level's overview camera.
    GameObject* cam = GameObject::Create("Kill Camera");
    // Inactive while it is put together, so its components wake with the references below already
    // in place.
    cam->SetActive(false);
    killCamera = cam->AddComponent<Camera>();
    killCamera->fieldOfView = 60.0f;
    listener = cam->AddComponent<AudioListener>();
    follower = cam->AddComponent<LookAtFollower>();
    fitter = cam->AddComponent<FieldOfViewFitter>();
    // Starts switched off, so a test can tell that a request switched it on.
    fitter->SetEnabled(false);
    // Sits on the same object as the follower and the fitter and so hears the same messages they
    // do.
    targets = cam->AddComponent<TargetLog>();
    kc = cam->AddComponent<KillCamera>();
    stations[0] = Station("Opening Station", Vector3(0, 30, -40), Vector3(20, 0, 0));
    stations[1] = Station("Reload Station", Vector3(8, 2, 16), Vector3(0, -30, 0));
    // Index 0 is where the opening view starts; index 1 serves both the reload cut and the
    // player's death.
    kc->CamPoint = {stations[0], stations[1]};
    kc->Player = sniper->transform();
    weaponView = GameObject::Create("Weapon View")->transform();
    weaponView->SetPosition(Vector3(0, 5, 100));
    kc->Weapon = weaponView;
    kc->anim = sniperAnim;
    kc->_CharacterEvent = characterEvent;
    particle = GameObject::Create("Particle");
    particle->SetActive(false);
    kc->Particle = particle;
    for (int i = 0; i < 3; ++i) {
      auto* s = GameObject::Create("Audio " + std::to_string(i), cam->transform())->AddComponent<AudioSource>();
      s->playOnAwake = false;
      // Ten seconds at 44100 samples a second, long enough that a cue started by a request is
      // still playing when the test looks.
      s->clip = AudioClip::Create("tone", 44100 * 10, 1, 44100);
      // The order counts: the tests expect the mission end to stop source 0 and play source 1, and
      // the player's death to play source 2.
      kc->AudioPack.push_back(s);
      audio.push_back(s);
    }

    // The director and its HUD.
    director = OnGameController<DirectorDouble>("Director");
    director->CrossHair = GameObject::Create("CrossHair")->AddComponent<Image>();
    director->shootButton = GameObject::Create("Shoot Button");
    director->GrenadeButton = GameObject::Create("Grenade Button");
    // The director's level camera and the kill camera are one and the same object here.
    director->LevelCamera = killCamera;
    // Hidden during the opening view and shown again once play begins.
    for (const char* n : {"Balances", "Objectives"}) director->DeadFalse.push_back(GameObject::Create(n));
    for (Transform* e : enemies) director->AllSpawnEnemy.push_back(e);
    // Kept apart from the list's length because the cycle wraps at this count; the wrapping test
    // sets the two to differ.
    director->AllSpawnEnemyCount = 3;
  }

  Transform* Station(const std::string& name, const Vector3& pos, const Vector3& euler) {
    Transform* t = GameObject::Create(name)->transform();
    t->SetPosition(pos);
    t->SetRotation(Quaternion::Euler(euler));
    return t;
  }

  // Activates the kill camera and runs its first frame.
  void Begin() {
    kc->gameObject()->SetActive(true);
    app->Frame();
  }

  // Gives the name of the current state on layer 0, or an empty string when the animator has no
  // valid state.
  std::string SniperState() const {
    auto info = sniperAnim->GetCurrentAnimatorStateInfo(0);
    return info.valid() ? info.name() : "";
  }
  bool HudShown() const {
    return director->CrossHair->gameObject()->activeSelf() && director->shootButton->activeSelf() &&
           director->GrenadeButton->activeSelf();
  }
  // Not the negation of HudShown: with some of the three objects on and others off, both return
  // false, so a half-switched HUD fails either check.
  bool HudHidden() const {
    return !director->CrossHair->gameObject()->activeSelf() && !director->shootButton->activeSelf() &&
           !director->GrenadeButton->activeSelf();
  }
  // True when each listed object has the given active state; an empty list also counts as true.
  bool DeadFalseActive(bool active) const {
    for (auto& go : director->DeadFalse)
      if (go->activeSelf() != active) return false;
    return true;
  }
  Transform* LastTarget() const { return targets->targets.empty() ? nullptr : targets->targets.back(); }

  GameObject* player;
  Camera* playerCamera;
  Camera* gunCamera;
  LookCordinat* look;
  ControllerDouble* controller;
  GameObject* sniper;
  Animator* sniperAnim;
  CharacterEvent* characterEvent;
  std::vector<Transform*> enemies;
  Camera* killCamera;
  AudioListener* listener;
  LookAtFollower* follower;
  FieldOfViewFitter* fitter;
  TargetLog* targets;
  KillCamera* kc;
  Transform* stations[2];
  Transform* weaponView;
  GameObject* particle;
  std::vector<AudioSource*> audio;
  DirectorDouble* director;
};

TEST_F(KillCameraTest, TheOpeningViewStartsAtTheFirstStationWithTheDeadFalseObjectsHidden) {
  Begin();
  EXPECT_EQ(KillCamera::instance(), kc);
  EXPECT_EQ(kc->MainCam.get(), killCamera);
  EXPECT_LT(Vector3::Distance(kc->transform()->position(), stations[0]->position()), 1e-4f);
  EXPECT_LT(Quaternion::Angle(kc->transform()->rotation(), stations[0]->rotation()), 0.01f);
  EXPECT_TRUE(DeadFalseActive(false));
}

TEST_F(KillCameraTest, ContentNamesTheCharactersObjectOrItsEventAndNothingElse) {
  // Builds a template whose kill camera refers to the given id. The sniper can be named by its
  // object's id or by its event component's id; the bystander has an animator but no event.
  auto cut = [&](const std::string& character) {
    return MakeTemplate(R"({"name": "Cut", "children": [
        {"name": "Sniper", "id": "sniper", "components": [{"type": "Animator"}, {"type": "CharacterEvent", "id": "event"}]},
        {"name": "Bystander", "id": "bystander", "components": [{"type": "Animator"}]},
        {"name": "Camera", "components": [{"type": "KillCamera", "fields": {"_CharacterEvent": ")" + character + R"("}}]}]})");
  };
  for (const char* id : {"sniper", "event"}) {
    std::vector<ContentError> errors;
    GameObject* go = cut(id)->Instantiate(nullptr, errors);
    ASSERT_TRUE(go) << id << ": " << (errors.empty() ? "" : errors[0].ToString());
    auto* made = go->GetComponentInChildren<KillCamera>();
    // Both ids must resolve to the same component, so the field may name the object and still end
    // up holding its event.
    EXPECT_EQ(made->_CharacterEvent.component(), go->transform()->Find("Sniper")->gameObject()->GetComponent<CharacterEvent>())
        << id;
  }
  std::vector<ContentError> errors;
  // A reference that cannot be resolved to an event makes the whole instantiation fail with an
  // error naming the id, instead of leaving the field empty.
  EXPECT_FALSE(cut("bystander")->Instantiate(nullptr, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].ToString().find("\"bystander\" has no character event"), std::string::npos) << errors[0].ToString();
}

TEST_F(KillCameraTest, RequestsOfOneFrameAreServedInTheirFixedOrder) {
  Begin();
  // The civilian request takes its target from this field. An enemy differs from both the sniper
  // and the weapon view, so its place in the log is unmistakable.
  kc->enemy = enemies[1];
  // All five are raised before a single frame, so the order in the log comes from the kill camera
  // and not from the order of the assignments.
  kc->Player_bool = kc->Weapon_bool = kc->Dead_bool = kc->Civil_bool = kc->Reload_bool = true;
  app->Frame();
  EXPECT_EQ(targets->targets, (std::vector<Transform*>{sniper->transform(), weaponView, sniper->transform(),
                                                       enemies[1], sniper->transform()}))
      << "mission end, mission start, player death, civilian death, reload";
  EXPECT_FALSE(kc->Player_bool || kc->Weapon_bool || kc->Dead_bool || kc->Civil_bool || kc->Reload_bool);
  EXPECT_EQ(SniperState(), "CoverLo_ReloadL") << "the reload's jump comes after the mission end's";
  EXPECT_TRUE(follower->enabled());
  EXPECT_TRUE(fitter->enabled()) << "switched off by the start's hand-over, on again by the deaths";
  EXPECT_TRUE(player->activeSelf());
  // The two delayed steps of a death are checked here only as pending; the player's death test
  // runs them to their end.
  EXPECT_TRUE(kc->IsInvoking("Killer"));
  EXPECT_TRUE(kc->IsInvoking("DeathWaiting"));
  // Weapon is included although a mission start alone leaves it set, since the requests served
  // after it must clear it.
  for (const char* b : {"Reload", "Dead", "Weapon", "Player"}) EXPECT_FALSE(sniperAnim->GetBool(b)) << b;
}

TEST_F(KillCameraTest, TheMissionEndShowsTheCharacterAimingWithTheEndCue) {
  Begin();
  audio[0]->Play();
  // Set by hand so that the check for false below proves the mission end cleared it.
  sniperAnim->SetBool("Weapon", true);
  kc->Player_bool = true;
  app->Frame();
  EXPECT_EQ(LastTarget(), sniper->transform());
  EXPECT_EQ(SniperState(), "CoverLo_CoverR2AimR");
  EXPECT_FALSE(sniperAnim->GetBool("Weapon"));
  EXPECT_TRUE(follower->enabled() && fitter->enabled());
  EXPECT_FALSE(audio[0]->isPlaying());
  EXPECT_TRUE(audio[1]->isPlaying());
  EXPECT_FALSE(kc->Player_bool);
  app->RunFor(1.0f);
  EXPECT_EQ(SniperState(), "CoverLo_CoverR2AimR") << "the character keeps aiming";
}

TEST_F(KillCameraTest, ThePlayersDeathShowsTheCharacterThenFreezesItThenShowsTheKiller) {
  Begin();
  GameObject* killer = GameObject::Create("Killer Hips");
  killer->transform()->SetPosition(Vector3(10, 1, 60));
  // Moves the camera to its station at once, while the new target and the cue come with the next
  // frame. That is why the position is checked before Frame and the rest after it.
  kc->KillCamEnable(killer->transform());
  EXPECT_LT(Vector3::Distance(kc->transform()->position(), stations[1]->position()), 1e-4f);
  app->Frame();
  EXPECT_EQ(LastTarget(), sniper->transform());
  EXPECT_TRUE(audio[2]->isPlaying());
  EXPECT_TRUE(follower->enabled() && fitter->enabled());
  // Just over half a second in, the first delayed step has run and the second has not: the
  // particle is on and the animator off, but the view is still on the character. The killer
  // follows within the next second.
  app->RunFor(0.55f);
  EXPECT_TRUE(particle->activeSelf());
  EXPECT_FALSE(sniperAnim->enabled()) << "the character freezes in its pose";
  EXPECT_EQ(LastTarget(), sniper->transform());
  app->RunFor(1.0f);
  EXPECT_EQ(LastTarget(), killer->transform());
  EXPECT_EQ(follower->target.get(), killer->transform());
}

TEST_F(KillCameraTest, AKillerThatIsGoneOnlySwitchesThePartsOnAndKeepsTheTarget) {
  Begin();
  GameObject* killer = GameObject::Create("Killer Hips");
  kc->KillCamEnable(killer->transform());
  app->Frame();
  // Destroyed after the death was served but before the delayed switch to the killer, which then
  // finds its target gone.
  Object::Destroy(killer);
  app->Frame();
  // Both parts were switched on by the death itself, so they go off here to show that the delayed
  // step switches them on again by itself.
  follower->SetEnabled(false);
  fitter->SetEnabled(false);
  size_t heard = targets->targets.size();
  // Outlasts the delay before the killer is shown; the log must not have grown by then.
  app->RunFor(1.6f);
  EXPECT_EQ(targets->targets.size(), heard);
  EXPECT_EQ(follower->target.get(), sniper->transform());
  EXPECT_TRUE(follower->enabled() && fitter->enabled());
}

TEST_F(KillCameraTest, ACiviliansDeathZoomsWideAndTheSettingsStayForLaterTargets) {
  Begin();
  GameObject* civilian = GameObject::Create("Civilian");
  civilian->transform()->SetPosition(Vector3(0, 1, 50));
  kc->CivilCamEnable(civilian->transform());
  app->Frame();
  EXPECT_EQ(LastTarget(), civilian->transform());
  // These two values are written by the civilian's death and not put back afterwards, so the
  // mission end further down is still framed with them.
  EXPECT_FLOAT_EQ(fitter->fitTime, 1.0f);
  EXPECT_FLOAT_EQ(fitter->zoomMultiplier, 15.0f);
  EXPECT_TRUE(follower->enabled() && fitter->enabled());
  app->RunFor(1.6f);
  EXPECT_EQ(LastTarget(), civilian->transform()) << "the civilian again, from the scheduled Killer";
  kc->Player_bool = true;
  app->Frame();
  EXPECT_EQ(fitter->target.get(), sniper->transform());
  EXPECT_FLOAT_EQ(fitter->fitTime, 1.0f);
  EXPECT_FLOAT_EQ(fitter->zoomMultiplier, 15.0f);
}

TEST_F(KillCameraTest, AReloadCutsToTheCharacterAndItsEventHandsTheViewBack) {
  Begin();
  // In play: the player's cameras on, the kill camera off, the player off the ray layer.
  kc->StartGame();
  // StartGame leaves the actual start of play to the next frame, so the assertions below need this
  // step.
  app->Frame();
  // Preconditions of the cut: were the kill camera still on, the checks after Reload would prove
  // nothing.
  ASSERT_TRUE(player->activeSelf());
  ASSERT_FALSE(killCamera->enabled());
  player->SetLayer(2);
  LogCapture log;

  // The cameras, HUD and position change inside this call, before any frame runs; the animator's
  // jump waits for the next frame.
  kc->Reload();
  EXPECT_FALSE(playerCamera->enabled());
  EXPECT_FALSE(gunCamera->gameObject()->activeSelf());
  EXPECT_TRUE(killCamera->enabled());
  EXPECT_TRUE(listener->enabled());
  EXPECT_TRUE(HudHidden());
  EXPECT_LT(Vector3::Distance(kc->transform()->position(), stations[1]->position()), 1e-4f);
  // The camera has to point at the character straight away, since a smooth turn from the old
  // direction would show the wrong place first.
  Vector3 toCharacter = (sniper->transform()->position() - kc->transform()->position()).normalized();
  EXPECT_LT(Vector3::Angle(kc->transform()->forward(), toCharacter), 5.0f) << "framed at once";
  EXPECT_TRUE(characterEvent->lookat);

  // The reload switches the follower on but leaves the fitter as it was, so the state is
  // remembered for comparison instead of expecting a fixed value.
  bool fitterBefore = fitter->enabled();
  app->Frame();
  EXPECT_EQ(SniperState(), "CoverLo_ReloadL");
  EXPECT_TRUE(follower->enabled());
  EXPECT_EQ(fitter->enabled(), fitterBefore);
  EXPECT_EQ(follower->target.get(), sniper->transform());

  // Together with the next run this brackets the hand-back between about 2.0 and 2.8 seconds after
  // the cut, when the reload animation's event fires.
  app->RunFor(2.0f);
  EXPECT_TRUE(killCamera->enabled()) << "still reloading";
  app->RunFor(0.8f);
  // The entry marks the hand-back; the glance test counts the same entry to show that it happens
  // once.
  EXPECT_TRUE(log.Contains("Event"));
  EXPECT_FALSE(killCamera->enabled());
  EXPECT_FALSE(listener->enabled());
  EXPECT_TRUE(playerCamera->enabled());
  EXPECT_TRUE(gunCamera->gameObject()->activeSelf());
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(player->layer(), 11);
  EXPECT_FALSE(characterEvent->lookat);
}

TEST_F(KillCameraTest, AsAQuickGlanceTheReloadCutHandsBackEarlyAndOnlyOnce) {
  PlayerSettings::Set(Setting::ReloadCut, PlayerSettings::kGlanceReloadCut);
  Begin();
  kc->StartGame();
  app->Frame();
  player->SetLayer(2);
  LogCapture log;
  kc->Reload();
  app->Frame();
  EXPECT_EQ(SniperState(), "CoverLo_ReloadL");
  // The two runs bracket the end of the glance, from 0.1 s before kGlanceSeconds to 0.05 s after
  // it, apart from the one frame already run.
  app->RunFor(KillCamera::kGlanceSeconds - 0.1f);
  EXPECT_TRUE(killCamera->enabled()) << "still glancing";
  app->RunFor(0.15f);
  EXPECT_FALSE(killCamera->enabled());
  EXPECT_TRUE(playerCamera->enabled());
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(player->layer(), 11);
  EXPECT_EQ(SniperState(), "CoverLo_CoverR2AimR") << "the character goes on aiming from cover";
  // The reload's own hand-back never comes on top.
  app->RunFor(3.0f);
  // The extra 3 seconds outlast a full reload, so a second hand-back from the animation would have
  // raised this count to 2.
  EXPECT_EQ(log.Count("Event"), 1);
}

TEST_F(KillCameraTest, AGlanceLeavesACutThatCameAfterIt) {
  PlayerSettings::Set(Setting::ReloadCut, PlayerSettings::kGlanceReloadCut);
  Begin();
  kc->StartGame();
  app->Frame();
  kc->Reload();
  app->RunFor(0.2f);
  // Raised 0.2 s into the cut. The end of the glance must notice that the view now belongs to
  // another request and neither give it back nor show the HUD.
  kc->Player_bool = true;  // the mission ends during the glance
  app->RunFor(1.0f);
  EXPECT_TRUE(killCamera->enabled()) << "the mission-end view stays";
  EXPECT_EQ(SniperState(), "CoverLo_CoverR2AimR");
  EXPECT_FALSE(HudShown());
}

TEST_F(KillCameraTest, StartingTheMissionHandsTheLastViewTargetToThePlayersAim) {
  Begin();
  // Calls the follower directly, without a message, so the log stays empty and the target exists
  // in the follower alone, where StartGame reads it.
  follower->SetTarget(enemies[2]);
  kc->Timer_Camera = true;
  kc->StartGame();
  EXPECT_EQ(look->target.get(), enemies[2]);
  EXPECT_FALSE(kc->Timer_Camera);
  EXPECT_EQ(controller->falseStartPanels, 1);
  EXPECT_FALSE(player->activeSelf()) << "play begins at the next frame step";

  app->Frame();
  // The log's last entry is the start's own target, yet the player's aim keeps the enemy taken
  // over before it.
  EXPECT_EQ(targets->targets.back(), weaponView);
  EXPECT_TRUE(player->activeSelf());
  EXPECT_FALSE(killCamera->enabled());
  EXPECT_FALSE(listener->enabled());
  EXPECT_FALSE(follower->enabled() || fitter->enabled());
  EXPECT_TRUE(DeadFalseActive(true));
  EXPECT_TRUE(sniperAnim->GetBool("Weapon"));
  Vector3 toEnemy = enemies[2]->position() - player->transform()->position();
  // The player stands 10 m above the enemy, so only the heading is compared. From (0, 0) to (30,
  // 80) that is about 20.6 degrees off +z, which an unturned player would miss by far more than
  // the tolerance.
  toEnemy.y = 0.0f;
  EXPECT_LT(Vector3::Angle(player->transform()->forward(), toEnemy), 0.5f) << "the player faces the last view";
}

// The timer restarts at nexttimer when an enemy is shown and shows the next half a second before
// it runs out, so with the 60 s defaults the enemies follow each other every 59.5 s.
TEST_F(KillCameraTest, TheOpeningViewShowsTheFirstEnemyAfter59Point5SecondsAndEachNextOneLater) {
  // Set before Begin so that the countdown runs from the kill camera's first frame.
  kc->Timer_Camera = true;
  Begin();
  RunUntil(59.4f);
  EXPECT_TRUE(targets->targets.empty());
  RunUntil(59.6f);
  EXPECT_EQ(targets->targets, std::vector<Transform*>{enemies[0]});
  EXPECT_FLOAT_EQ(killCamera->fieldOfView, KillCamera::kCycleFieldOfView);
  // The second enemy is due at 59.5 + 59.5 = 119.0 s, and the checks stand 0.1 s to either side of
  // it.
  RunUntil(118.9f);
  EXPECT_EQ(targets->targets.size(), 1u);
  RunUntil(119.1f);
  EXPECT_EQ(LastTarget(), enemies[1]);
}

TEST_F(KillCameraTest, TheCycleWrapsAtTheCountAndRestartsWhereTheListIsShorter) {
  struct Case {
    int count;
    size_t listed;
    std::vector<int> shown;
  } cases[] = {
      {3, 3, {0, 1, 2, 0, 1}},
      {5, 2, {0, 1, 0, 1, 0}},  // fewer spawned than counted
      {1, 3, {0, 0, 0}},        // deaths lower the count
  };
  // One kill camera serves all the cases, so each case resets the log, the position in the cycle
  // and the timer itself.
  Begin();
  for (const Case& c : cases) {
    director->AllSpawnEnemyCount = c.count;
    director->AllSpawnEnemy.assign(enemies.begin(), enemies.begin() + static_cast<long>(c.listed));
    targets->targets.clear();
    // The position in the cycle; left where the last case ended, the next would not begin with
    // enemy 0.
    kc->EnmeyCount = 0;
    // The next enemy comes half a second before the timer runs out, hence 1.5 - 0.5 = 1 s for
    // each.
    kc->timer = kc->nexttimer = 1.5f;  // one enemy a second
    kc->Timer_Camera = true;
    // With five expected, they appear at 1, 2, 3, 4 and 5 s, and the run stops at 5.5 s, midway
    // before a sixth.
    app->RunFor(static_cast<float>(c.shown.size()) + 0.5f);
    kc->Timer_Camera = false;
    std::vector<Transform*> expected;
    for (int i : c.shown) expected.push_back(enemies[static_cast<size_t>(i)]);
    EXPECT_EQ(targets->targets, expected) << "count " << c.count << ", listed " << c.listed;
  }
}

TEST_F(KillCameraTest, TheCycleSkipsAnEnemyThatIsGone) {
  Begin();
  // The list keeps its entry, which now refers to nothing.
  Object::Destroy(enemies[0]->gameObject());
  app->Frame();
  kc->timer = kc->nexttimer = 1.5f;
  kc->Timer_Camera = true;
  app->RunFor(2.5f);
  // The missing enemy still uses up its turn: nothing is shown at 1 s and enemy 1 at 2 s. Were it
  // passed over at once, enemy 2 would have appeared as well within the 2.5 s.
  EXPECT_EQ(targets->targets, std::vector<Transform*>{enemies[1]});
}

// The two camera parts on their own.
class CameraPartsTest : public WeaponTest {
 protected:
  // From the camera at the origin the target is 25 m away, sqrt(15² + 20²), and about 36.9 degrees
  // to the side, so a turn towards it is easy to measure.
  CameraPartsTest() {
    GameObject* go = GameObject::Create("Camera");
    camera = go->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    follower = go->AddComponent<LookAtFollower>();
    fitter = go->AddComponent<FieldOfViewFitter>();
    fitter->fitTime = 0.5f;
    fitter->zoomMultiplier = 2.0f;
    target = GameObject::Create("Target")->transform();
    target->SetPosition(Vector3(15, 0, 20));
  }
  // The angle in degrees between the camera's view direction and the target's own position, not
  // the middle of its renderers.
  float LookError() const {
    return Vector3::Angle(camera->transform()->forward(), target->position() - camera->transform()->position());
  }
  Camera* camera;
  LookAtFollower* follower;
  FieldOfViewFitter* fitter;
  Transform* target;
};

TEST_F(CameraPartsTest, SetTargetTurnsAndFitsTheCameraOntoTheTargetSmoothly) {
  // One message reaches both parts, the same way the kill camera addresses them.
  camera->gameObject()->SendMessage("SetTarget", static_cast<Object*>(target));
  app->Frame();
  EXPECT_GT(LookError(), 5.0f) << "it turns over several frames";
  app->RunFor(3.0f);
  EXPECT_LT(LookError(), 0.1f);
  // Without renderers the target is framed as a 2 m box 25 m away.
  float wanted = 2.0f * std::asin(std::sqrt(3.0f) / 25.0f) * Mathf::Rad2Deg * 2.0f;
  // The box's half diagonal is sqrt(3) m, so it spans 2 * asin(1.732 / 25) = 7.9 degrees, and the
  // multiplier of 2 makes that about 15.9.
  EXPECT_NEAR(camera->fieldOfView, wanted, 0.05f);
}

TEST_F(CameraPartsTest, TheTargetsRenderersSetWhatIsFramed) {
  GameObject* tall = Primitive::Create(PrimitiveType::Cube, "Body", target);
  // A cube 4 m tall centred 2 m up stands with its base at the target's position, which puts the
  // middle of the body clearly apart from the feet.
  tall->transform()->SetLocalPosition(Vector3(0, 2, 0));
  tall->transform()->SetLocalScale(Vector3(1, 4, 1));
  follower->SetTarget(target);
  fitter->SetTarget(target);
  app->RunFor(3.0f);
  Vector3 centre = target->position() + Vector3(0, 2, 0);
  EXPECT_LT(Vector3::Angle(camera->transform()->forward(), centre - camera->transform()->position()), 0.1f)
      << "it looks at the middle of the body, not at its feet";
  // Half the diagonal of the 1 x 4 x 1 box, about 2.12 m. At 25.08 m the body spans about 9.7
  // degrees, so the field of view settles near 19.4.
  float radius = Vector3(0.5f, 2.0f, 0.5f).magnitude();
  float wanted = 2.0f * std::asin(radius / Vector3::Distance(Vector3::zero, centre)) * Mathf::Rad2Deg * 2.0f;
  EXPECT_NEAR(camera->fieldOfView, wanted, 0.05f);
}

TEST_F(CameraPartsTest, SwitchedOffPartsTakeTheTargetButLeaveTheCameraAsItIs) {
  follower->SetEnabled(false);
  fitter->SetEnabled(false);
  Quaternion rotation = camera->transform()->rotation();
  // The message has to reach disabled parts too, as a target set while they are off must be in
  // place when they are switched on.
  camera->gameObject()->SendMessage("SetTarget", static_cast<Object*>(target));
  app->RunFor(1.0f);
  EXPECT_EQ(follower->target.get(), target);
  EXPECT_EQ(fitter->target.get(), target);
  EXPECT_LT(Quaternion::Angle(camera->transform()->rotation(), rotation), 1e-4f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
  // No new target is sent after this; the parts move the camera with the one they took while off.
  follower->SetEnabled(true);
  fitter->SetEnabled(true);
  app->RunFor(1.0f);
  EXPECT_GT(Quaternion::Angle(camera->transform()->rotation(), rotation), 10.0f);
  EXPECT_LT(camera->fieldOfView, 30.0f);
}

}  // namespace
}  // namespace sl::game::test

namespace sl::game::test {
namespace {

// The player, kill camera and sniper character templates, wired as the game scene wires them.
class KillCameraContentTest : public WeaponTest {
 protected:
  // Loads the shipped templates and fills in by hand the references that lead from one to another,
  // since each is instantiated on its own.
  KillCameraContentTest() {

    // The level controller spawns the player inactive; it first wakes when play begins.
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->SetActive(false);
    player = Content::Instantiate("prefabs/Player.json", spawn->transform());
    EXPECT_NE(player, nullptr);
    // Made inactive itself before it leaves the inactive parent; otherwise detaching it would wake
    // it too early.
    player->SetActive(false);
    player->transform()->SetParent(nullptr);
    player->transform()->SetPosition(Vector3(0, 8, 0));

    sniper = Content::Instantiate("prefabs/SniperCharacter.json");
    EXPECT_NE(sniper, nullptr);
    sniper->transform()->SetPosition(Vector3(3, 8, -2));

    cut = Content::Instantiate("prefabs/KillCamera.json");
    EXPECT_NE(cut, nullptr);
    kc = cut->GetComponent<KillCamera>();
    cutCamera = cut->GetComponent<Camera>();
    kc->Player = sniper->transform();
    kc->anim = sniper->GetComponent<Animator>();
    kc->_CharacterEvent = sniper->GetComponent<CharacterEvent>();
    Transform* opening = GameObject::Create("Opening Station")->transform();
    opening->SetPosition(Vector3(0, 40, -60));
    Transform* close = GameObject::Create("Reload Station")->transform();
    close->SetPosition(Vector3(5, 9.5f, 1));
    kc->CamPoint = {opening, close};
    enemy = GameObject::Create("Enemy")->transform();
    enemy->SetPosition(Vector3(60, 0, 80));
    // The enemy doubles as the mission start's view target, so the level needs just one distant
    // object.
    kc->Weapon = enemy;

    director = OnGameController<DirectorDouble>("Director");
    director->LevelCamera = cutCamera;
    director->AllSpawnEnemy = {enemy};
    director->AllSpawnEnemyCount = 1;
    OnGameController<ControllerDouble>("Level")->Player = player;
  }
  GameObject* player;
  GameObject* sniper;
  GameObject* cut;
  KillCamera* kc;
  Camera* cutCamera;
  Transform* enemy;
  DirectorDouble* director;
};

TEST_F(KillCameraContentTest, ThePlayersHoldersReachItsCamerasRifleAndBadges) {
  auto* check = player->GetComponent<PlayerCheck>();
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->cameraMain->CompareTag("MainCamera"));
  // A camera with a greater depth draws later, so the gun goes over the world and the kill camera
  // over both.
  EXPECT_LT(check->cameraMain->depth, check->GunCamera->depth);
  EXPECT_LT(check->GunCamera->depth, cutCamera->depth) << "the kill camera draws over both";
  EXPECT_NE(check->CharcterBaxan->GetComponent<SniperScriptLPFP>(), nullptr);
  auto* look = player->GetComponent<LookCordinat>();
  ASSERT_NE(look, nullptr);
  EXPECT_NE(look->targetX->GetComponent<SniperScriptLPFP>(), nullptr) << "the shop sets the magazine through it";
  auto* model = player->GetComponent<StoreModel>();
  ASSERT_TRUE(model && model->_meshRender);
  // The shop's model must be part of the arms the player check holds, or a purchase would change a
  // mesh that is not the one in the player's hands.
  EXPECT_TRUE(model->_meshRender->transform()->IsChildOf(check->CharcterBaxan->transform()));
  auto* badge = player->GetComponent<StoreBadge>();
  ASSERT_TRUE(badge && badge->BadgeParrent);
  EXPECT_FALSE(badge->BadgeParrent->activeSelf());
  EXPECT_GE(badge->BadgeItems.size(), 3u);
  // Each badge has to be below the parent, so that showing or hiding the parent covers them all.
  for (auto& item : badge->BadgeItems) EXPECT_TRUE(item && item->transform()->IsChildOf(badge->BadgeParrent->transform()));
}

TEST_F(KillCameraContentTest, PlayBeginsFacingTheLastViewAndAReloadCutIsHandedBack) {
  app->Frame();
  EXPECT_TRUE(cutCamera->enabled()) << "the level opens on the kill camera's view";
  // Gives StartGame a last view to hand over, without waiting for the opening cycle to reach the
  // enemy.
  kc->lookatTarget->SetTarget(enemy);
  kc->StartGame();
  app->Frame();
  ASSERT_TRUE(player->activeSelf());
  EXPECT_FALSE(cutCamera->enabled());
  Vector3 toEnemy = enemy->position() - player->transform()->position();
  toEnemy.y = 0.0f;
  // The player wakes facing whatever its template says; the enemy lies at a heading of atan(60 /
  // 80), about 36.9 degrees, so this passes only after the turn.
  EXPECT_LT(Vector3::Angle(player->transform()->forward(), toEnemy), 0.5f);
  auto* check = player->GetComponent<PlayerCheck>();
  EXPECT_TRUE(check->cameraMain->enabled());

  app->RunFor(1.0f);
  player->SetLayer(2);  // as after an automatic reload
  // Goes through the reload key instead of calling the kill camera, so the path from the player's
  // input to the cut is covered as well.
  Tap(KeyCode::R);
  EXPECT_TRUE(cutCamera->enabled());
  EXPECT_FALSE(check->cameraMain->enabled());
  // The cut must still hold after 1.5 s and be over after 3 s, which leaves the reload animation's
  // event room to fall in between.
  app->RunFor(1.5f);
  EXPECT_TRUE(cutCamera->enabled());
  app->RunFor(1.5f);
  EXPECT_FALSE(cutCamera->enabled());
  EXPECT_TRUE(check->cameraMain->enabled());
  EXPECT_TRUE(check->GunCamera->gameObject()->activeSelf());
  EXPECT_EQ(player->layer(), 11);
}

}  // namespace
}  // namespace sl::game::test
