/*
 * Builds a whole mission scene in memory and leaves it asleep: the constructor sets up services
 * and calls Build, which creates the director and the level controller on inactive objects. A test
 * may then change prices, times, spawn counts or panels before Begin saves the mission and wakes
 * the two, or it may call the controller's methods without waking it. BeginAndSpawn also runs the
 * clock until the characters stand and the start panel is due. The remaining helpers read results
 * back, from the spawned lists, the enabled HUD lines and the analytics file.
 */
#pragma once
// A small game scene built in code: the director with 18 spawn groups (inactive character
// templates, three points each), the level controller with its HUD lines, panels, item texts
// and buttons, the player template and its spawn points, and an analytics file to read back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/services/AnalyticsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RegisterGameTypes.h"
#include "game/ai/StateController.h"
#include "game/links/GameController.h"
#include "game/mission/Idle.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/progress/GameManager.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/shop/StoreBadge.h"
#include "game/shop/StoreModel.h"
#include "game/weapon/PlayerCheck.h"
#include "game/weapon/AutoTarget.h"
#include "game/weapon/HealthManager.h"
#include "tests/game/AnalyticsLog.h"
#include "tests/game/GameFixture.h"

namespace sl::game::test {

class MissionFixture : public sl::test::GameFixture {
 protected:
  static constexpr int kGroups = 18;
  static constexpr int kPointsPerGroup = 3;

  MissionFixture() {
    RegisterGameTypes();
    // A fixed seed, so that random picks come out the same on each run.
    Random::InitState(11);
    analyticsFile = dir + "/analytics.jsonl";
    AnalyticsSystem::Get().SetFile(analyticsFile);
    PlayerPrefs::SetInt("FirstLogin", 1);
    Build();
  }
  // These values are static and outlive the test, so one that ends in slow motion, at game over or
  // with a mission override would otherwise carry it into the next.
  ~MissionFixture() override {
    LevelController_Korvid::runMissionOverride = 0;
    GameManager::isGameOver = false;
    Time::timeScale = 1.0f;
  }

  // Civil groups get the longer list of spawn counts in Build. Groups 9, 12, 16 and 17 are neither
  // civil nor soldier: they get the plain count and no StateController.
  static bool IsCivilGroup(int g) { return g == 10 || g == 11 || g == 13 || g == 14 || g == 15; }
  static bool IsSoldierGroup(int g) { return g <= 8; }

  // The object is switched off before the caller adds components, so those components do not wake
  // until a test activates it.
  GameObject* Inactive(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
  }
  Text* NewText(const std::string& name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Text>();
  }

  // A character template of group g: its walker and target list, and a soldier's AI host.
  GameObject* CharacterTemplate(int g, int i) {
    // The name carries the group and template number, such as G9T1. CountFromGroup later
    // recognises spawned characters by this prefix.
    GameObject* t = Inactive("G" + std::to_string(g) + "T" + std::to_string(i));
    t->AddComponent<NavMeshAgent>();
    t->AddComponent<AutoTarget>();
    if (IsSoldierGroup(g)) t->AddComponent<StateController>();
    return t;
  }

  void Build() {
    // Tagged as the game scene's controller object, where the rooms below find them.
    GameObject* dgo = Inactive("Director");
    dgo->SetTag(GameController::kTag);
    director = dgo->AddComponent<InGame>();
    // Sized once before the loop, so the pack reference taken in each round stays valid while its
    // lists are filled.
    director->AI_PlayerPack.resize(kGroups);
    for (int g = 0; g < kGroups; ++g) {
      AiPlayerPack& pack = director->AI_PlayerPack[g];
      pack.Name = "group " + std::to_string(g);
      // Two groups have a second template, so a spawn there has a choice to make.
      int templates = g == 9 || g == 12 ? 2 : 1;
      for (int i = 0; i < templates; ++i) pack.PlayerAI.emplace_back(CharacterTemplate(g, i));
      for (int j = 0; j < kPointsPerGroup; ++j) {
        GameObject* p = GameObject::Create("G" + std::to_string(g) + "P" + std::to_string(j));
        // The position tells group and point apart: point 2 of group 4 stands at (42, 0, 102).
        p->transform()->SetPosition(Vector3(10.0f * g + j, 0.0f, 100.0f + j));
        pack.SpawnPointEnemy.emplace_back(p->transform());
      }
      // The one-entry list is not just for mission 1: a mission 3 start in the HUD tests counts 2
      // enemies from it.
      pack.SpawnCountEnemy = IsCivilGroup(g) ? std::vector<int>{1, 4, 4, 4, 4, 4, 4, 4} : std::vector<int>{2};
    }
    GameObject* ufo = Inactive("UFO");
    director->UFOParent = ufo->transform();
    GameObject* cam = GameObject::Create("LevelCamera");
    director->LevelCamera = cam->AddComponent<Camera>();
    // Camera and listener start switched off, so a test can see when the director turns them on.
    director->LevelCamera->SetEnabled(false);
    cam->AddComponent<AudioListener>()->SetEnabled(false);
    for (int i = 0; i < 2; ++i) director->DeadFalse.emplace_back(GameObject::Create("Hud" + std::to_string(i)));
    director->Overlay = GameObject::Create("Overlay")->AddComponent<Image>();
    director->Overlay->SetEnabled(false);

    playerTemplate = Inactive("PlayerTemplate");
    playerTemplate->AddComponent<PlayerCheck>();
    // The health component sits on a child, so tests look for it with GetComponentInChildren and
    // not on the player object itself.
    GameObject* body = GameObject::Create("Body", playerTemplate->transform());
    body->AddComponent<SimplePlayerHealth>();
    GameObject* gmgo = GameObject::Create("GameManager");
    scores = gmgo->AddComponent<GameManager_Korvid>();
    scores->SelectedPlayer = playerTemplate->transform();

    GameObject* lcgo = Inactive("LevelController");
    lcgo->SetTag(GameController::kTag);
    lc = lcgo->AddComponent<LevelController_Korvid>();
    lc->_GameManager_Korvid = scores;
    for (int m = 1; m <= 8; ++m) {
      GameObject* p = GameObject::Create("PlayerSpawn" + std::to_string(m));
      // The z coordinate equals the mission number, which shows from the player's position which
      // of the eight points was used. Mission m has index m - 1.
      p->transform()->SetPosition(Vector3(0.0f, 20.0f, static_cast<float>(m)));
      lc->PlayerSpawnPoint.emplace_back(p->transform());
    }
    for (int k = 0; k < 7; ++k) {
      MissionUI line;
      line.Name = "slot " + std::to_string(k);
      GameObject* hud = Inactive("Slot" + std::to_string(k));
      line.MissionUi = hud;
      line.ValueText = NewText("Value", hud->transform());
      lc->MissionUi.push_back(line);
      MissionUIStart start;
      GameObject* sgo = Inactive("StartSlot" + std::to_string(k));
      Idle* idle = sgo->AddComponent<Idle>();
      idle->countEnemy = NewText("Count", sgo->transform());
      idle->IdleText = NewText("Idle", sgo->transform());
      idle->additionalText = NewText("Extra", sgo->transform());
      start.MissionUi = sgo;
      start.IdleTextString = "objective " + std::to_string(k);
      start.additionalTextString = "hint " + std::to_string(k);
      lc->MissionUIStart.push_back(start);
    }
    // The panels start closed, so an active one later means that the controller opened it.
    lc->StartMenuPanel = Inactive("StartPanel");
    lc->MissionCompletePanel = Inactive("CompletePanel");
    lc->MissionFailedPanel = Inactive("FailedPanel");
    lc->PurchaseFailed = Inactive("PurchaseFailed");
    lc->GrenadeButtonInGame = Inactive("GrenadeInGame");
    lc->HealthButtonInGame = Inactive("HealthInGame");
    lc->GrenadeButton = GameObject::Create("BuyGrenade")->AddComponent<Button>();
    lc->HealthButton = GameObject::Create("BuyHealth")->AddComponent<Button>();
    lc->GrenadeCountIG = NewText("GrenadeCount");
    lc->HealthCountIG = NewText("HealthCount");
    lc->GrenadePriceText = NewText("GrenadePrice");
    lc->GrenadeText = NewText("GrenadeText");
    lc->HealthPricetext = NewText("HealthPrice");
    lc->HealthText = NewText("HealthText");
    lc->GoldText = NewText("Gold");
    lc->CashText = NewText("Cash");
    lc->timeText = NewText("Time");
  }

  // Saves the mission and creates the director, then the controller (their Awake runs now;
  // Start runs at the next frame).
  void Begin(int mission) {
    // The mission is saved first because the director and the controller take it from GameManager
    // once they are awake. The director wakes before the controller, which relies on its enemy
    // count.
    GameManager::SetMissionCount(mission);
    director->gameObject()->SetActive(true);
    lc->gameObject()->SetActive(true);
  }
  // Begin, then run through the spawns (1 s) to the open start panel (1.5 s).
  void BeginAndSpawn(int mission) {
    Begin(mission);
    app->RunFor(1.6f);
  }

  // The spawned characters of list that were made from group g's templates.
  static int CountFromGroup(const std::vector<ObjectRef<Transform>>& list, int g) {
    // The closing T is part of the prefix, so that group 1 ("G1T") does not also match "G10T0" or
    // "G11T0".
    std::string prefix = "G" + std::to_string(g) + "T";
    int n = 0;
    // References to characters that no longer exist test false and are left out of the count.
    for (auto& t : list)
      if (t && t->gameObject()->name().rfind(prefix, 0) == 0) ++n;
    return n;
  }
  std::vector<int> EnabledSlots() const {
    std::vector<int> out;
    for (int k = 0; k < static_cast<int>(lc->MissionUi.size()); ++k)
      if (lc->MissionUi[k].Enabled) out.push_back(k);
    return out;
  }

  // The item ids of the analytics events so far, in order.
  std::vector<std::string> AnalyticsItems() {
    // Flushed first, so that events still held in memory are in the file when it is read.
    AnalyticsSystem::Get().Flush();
    return sl::test::ItemIds(sl::test::ReadSelectContent(analyticsFile));
  }

  // An animator with the fear parameters.
  static Animator* FearAnimator(GameObject* go) {
    static const char* kJson = R"({"parameters": [{"name": "Qorxmaq", "type": "bool"},
                                                  {"name": "Qorxmaq\u0130nt", "type": "int"}],
                                   "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
    std::string error;
    auto controller = AnimatorController::Parse(kJson, "fear", &error);
    // A non-fatal check, because the fatal ASSERT form cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(controller) << error;
    Animator* a = go->AddComponent<Animator>();
    a->SetController(controller);
    return a;
  }

  std::string analyticsFile;
  // Plain pointers into the scene that Build creates; the scene owns the objects.
  InGame* director = nullptr;
  LevelController_Korvid* lc = nullptr;
  GameManager_Korvid* scores = nullptr;
  GameObject* playerTemplate = nullptr;
};

}  // namespace sl::game::test
