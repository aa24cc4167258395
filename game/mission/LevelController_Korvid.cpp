#include "game/mission/LevelController_Korvid.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/services/AnalyticsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ai/StateController.h"
#include "game/mission/Idle.h"
#include "game/mission/InGame.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/GameManager.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/LoadingScreen.h"
#include "game/weapon/AutoTarget.h"

namespace sl::game {

namespace {

constexpr float kFirstSpawnDelay = 1.0f;   // seconds from start to the spawns
constexpr float kStartPanelDelay = 1.5f;   // seconds from start to the start panel
constexpr int kMaxGrenades = 3;
constexpr int kMaxHealthKits = 1;
constexpr float kUfoHeight = 13.41f;       // height of the alien ship over its landing point
constexpr int kTimeSlot = 5;
constexpr int kBarrelSlot = 2;
constexpr int kEnemySlots[] = {0, 3, 4, 6};
constexpr int kStartSlots[] = {0, 2, 3, 4, 5, 6};

void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}

void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

Transform* At(const std::vector<ObjectRef<Transform>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

void AddTarget(GameObject* character, Transform* target) {
  AutoTarget* at = character->GetComponent<AutoTarget>();
  if (at && target) at->autotarget.emplace_back(target);
}

void SetTargets(GameObject* character, const std::vector<ObjectRef<Transform>>& targets) {
  if (AutoTarget* at = character->GetComponent<AutoTarget>()) at->autotarget = targets;
}

void AddStoppingDistance(GameObject* character, float extra) {
  if (NavMeshAgent* agent = character->GetComponent<NavMeshAgent>()) agent->stoppingDistance += extra;
}

}  // namespace

void LevelController_Korvid::Reflect(TypeBuilder<LevelController_Korvid>& t) {
  t.Field("GrenadeButtonInGame", &LevelController_Korvid::GrenadeButtonInGame)
      .Field("HealthButtonInGame", &LevelController_Korvid::HealthButtonInGame)
      .Field("GrenadeCountIG", &LevelController_Korvid::GrenadeCountIG)
      .Field("HealthCountIG", &LevelController_Korvid::HealthCountIG)
      .Field("GrenadeButton", &LevelController_Korvid::GrenadeButton)
      .Field("HealthButton", &LevelController_Korvid::HealthButton)
      .Field("GrenadePrice", &LevelController_Korvid::GrenadePrice)
      .Field("HealthPrice", &LevelController_Korvid::HealthPrice)
      .Field("GrenadePriceText", &LevelController_Korvid::GrenadePriceText)
      .Field("GrenadeText", &LevelController_Korvid::GrenadeText)
      .Field("HealthPricetext", &LevelController_Korvid::HealthPricetext)
      .Field("HealthText", &LevelController_Korvid::HealthText)
      .Field("PurchaseFailed", &LevelController_Korvid::PurchaseFailed)
      .Field("StartMenuPanel", &LevelController_Korvid::StartMenuPanel)
      .Field("MissionCompletePanel", &LevelController_Korvid::MissionCompletePanel)
      .Field("MissionFailedPanel", &LevelController_Korvid::MissionFailedPanel)
      .Field("Parrent", &LevelController_Korvid::Parrent)
      .Field("_idle", &LevelController_Korvid::_idle)
      .Field("DeadMainText", &LevelController_Korvid::DeadMainText)
      .Field("DeadAciqlamaText", &LevelController_Korvid::DeadAciqlamaText)
      .Field("Mission", &LevelController_Korvid::Mission)
      .Field("Level", &LevelController_Korvid::Level)
      .Field("MissionUi", &LevelController_Korvid::MissionUi)
      .Field("MissionUIStart", &LevelController_Korvid::MissionUIStart)
      .Field("EnemyStatic", &LevelController_Korvid::EnemyStatic)
      .Field("BarelStatic", &LevelController_Korvid::BarelStatic)
      .Field("BarelDynamic", &LevelController_Korvid::BarelDynamic)
      .Field("CarCount", &LevelController_Korvid::CarCount)
      .Field("MissionComplete_bool", &LevelController_Korvid::MissionComplete_bool)
      .Field("Player", &LevelController_Korvid::Player)
      .Field("PlayerSpawnPoint", &LevelController_Korvid::PlayerSpawnPoint)
      .Field("CivilBool", &LevelController_Korvid::CivilBool)
      .Field("ZombieBool", &LevelController_Korvid::ZombieBool)
      .Field("UfoBool", &LevelController_Korvid::UfoBool)
      .Field("UfoBoolComander", &LevelController_Korvid::UfoBoolComander)
      .Field("UfoBoolSolider", &LevelController_Korvid::UfoBoolSolider)
      .Field("EnemyBool", &LevelController_Korvid::EnemyBool)
      .Field("Police_Bool", &LevelController_Korvid::Police_Bool)
      .Field("Teror_bool", &LevelController_Korvid::Teror_bool)
      .Field("SpawnUfo", &LevelController_Korvid::SpawnUfo)
      .Field("GirovMod", &LevelController_Korvid::GirovMod)
      .Field("TimerBool", &LevelController_Korvid::TimerBool)
      .Field("timeRemaining", &LevelController_Korvid::timeRemaining)
      .Field("timerIsRunning", &LevelController_Korvid::timerIsRunning)
      .Field("timeText", &LevelController_Korvid::timeText)
      .Field("AdsRequest", &LevelController_Korvid::AdsRequest)
      .Field("IsDebug", &LevelController_Korvid::IsDebug)
      .Field("MissionDebug", &LevelController_Korvid::MissionDebug)
      .Field("AiCount", &LevelController_Korvid::AiCount)
      .Field("ID", &LevelController_Korvid::ID)
      .Field("NavID", &LevelController_Korvid::NavID)
      .Field("GoldText", &LevelController_Korvid::GoldText)
      .Field("CashText", &LevelController_Korvid::CashText)
      .Field("_gunshop", &LevelController_Korvid::_gunshop)
      .Field("_badgeShop", &LevelController_Korvid::_badgeShop)
      .Field("_GameManager_Korvid", &LevelController_Korvid::_GameManager_Korvid)
      .Field("ufoCo", &LevelController_Korvid::ufoCo);
  t.Method("PlayerSpawn", &LevelController_Korvid::PlayerSpawn)
      .Method("FirstSpawn", &LevelController_Korvid::FirstSpawn)
      .Method("SpawnAi", &LevelController_Korvid::SpawnAi)
      .Method("LoginFirebase", &LevelController_Korvid::LoginFirebase)
      .Method("EnemyCheckCount", &LevelController_Korvid::EnemyCheckCount)
      .Method("UpdateUi", &LevelController_Korvid::UpdateUi)
      .Method("checkItem", &LevelController_Korvid::checkItem)
      .Method("StartPanel", &LevelController_Korvid::StartPanel)
      .Method("buyItem", &LevelController_Korvid::buyItem)
      .Method("FalseStartPanel", &LevelController_Korvid::FalseStartPanel)
      .Method("MissionUiUpdate", &LevelController_Korvid::MissionUiUpdate)
      .Method("DisplayTime", &LevelController_Korvid::DisplayTime)
      .Method("MissionComplete", &LevelController_Korvid::MissionComplete)
      .Method("MissionFailed", &LevelController_Korvid::MissionFailed)
      .Method("ExitGame", &LevelController_Korvid::ExitGame)
      .Method("timeScale", &LevelController_Korvid::timeScale)
      .Method("MissionRestart", &LevelController_Korvid::MissionRestart)
      .Method("ResumeAdsClcik", &LevelController_Korvid::ResumeAdsClcik);
}

// ---- set-up and spawning ----

void LevelController_Korvid::Awake() {
  instance = this;
  if (runMissionOverride > 0) {
    IsDebug = true;
    MissionDebug = runMissionOverride;
  }
  if (IsDebug) GameManager::SetMissionCount(MissionDebug);
  Time::timeScale = 1.0f;
}

void LevelController_Korvid::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void LevelController_Korvid::Start() {
  UpdateUi();
  PlayerSpawn();
  checkItem();
  Mission = GameManager::MissionCount();
  UpdateUi();
  if (InGame* director = InGame::instance.get()) director->ChangeMap();
  Invoke("StartPanel", kStartPanelDelay);
}

void LevelController_Korvid::PlayerSpawn() {
  GameManager_Korvid* gm = _GameManager_Korvid ? _GameManager_Korvid.get() : GameManager_Korvid::instance;
  Transform* selected = gm ? gm->SelectedPlayer.get() : nullptr;
  if (selected) {
    Transform* point = At(PlayerSpawnPoint, GameManager::MissionCount() - 1);
    GameObject* go = point ? Object::Instantiate(selected->gameObject(), point->position(), point->rotation())
                           : Object::Instantiate(selected->gameObject());
    Player = go->transform();
    go->SetName("Player");
    for (PlayerShop* shop : {_gunshop.get(), _badgeShop.get()})
      if (shop) shop->SetPlayer(go);
    go->SetActive(false);
  }
  Invoke("FirstSpawn", kFirstSpawnDelay);
  for (PlayerShop* shop : {_gunshop.get(), _badgeShop.get()})
    if (shop) shop->Setup();
}

void LevelController_Korvid::ShowSlot(int k) {
  if (k < 0 || k >= static_cast<int>(MissionUi.size())) return;
  SetActive(MissionUi[k].MissionUi.get(), true);
  MissionUi[k].Enabled = true;
}

void LevelController_Korvid::SpawnGroup(int group, int count, bool* selector) {
  for (int i = 0; i < count; ++i) {
    if (selector) *selector = true;
    SpawnAi(group);
  }
}

void LevelController_Korvid::FirstSpawn() {
  InGame* director = InGame::instance.get();
  if (!director) return;
  const auto& packs = director->AI_PlayerPack;
  auto pack = [&](int g) -> const AiPlayerPack* {
    return g >= 0 && g < static_cast<int>(packs.size()) ? &packs[g] : nullptr;
  };
  auto random = [&](int g) { return pack(g) ? pack(g)->RandomCount() : 0; };
  auto first = [&](int g) { return pack(g) ? pack(g)->FirstCount() : 0; };
  AiCount = 0;
  switch (Mission) {
    case 1:
    case 2:
    case 5: {
      director->AlarmEnemy = Mission == 2;
      ShowSlot(Mission == 2 ? 6 : 0);
      if (Mission == 5) ShowSlot(kTimeSlot);
      int base = Mission == 1 ? 0 : Mission == 2 ? 1 : 2;
      int counts[3] = {random(base), random(base + 3), random(base + 6)};
      bool* selector = Mission == 5 ? nullptr : &EnemyBool;
      for (int i = 0; i < 3; ++i) SpawnGroup(base + 3 * i, counts[i], selector);
      break;
    }
    case 3:
    case 6:
      director->AlarmEnemy = false;
      ShowSlot(3);
      ShowSlot(kTimeSlot);
      SpawnGroup(Mission == 3 ? 10 : 13, first(Mission == 3 ? 10 : 13), &CivilBool);
      SpawnGroup(9, random(9), &ZombieBool);
      break;
    case 4:
      director->AlarmEnemy = false;
      SpawnMission4();
      break;
    case 7:
      director->AlarmEnemy = false;
      ShowSlot(0);
      SpawnGroup(14, first(14), &CivilBool);
      SpawnGroup(16, random(16), &Teror_bool);
      SpawnGroup(17, random(17), &Police_Bool);
      break;
    case 8:
      director->AlarmEnemy = false;
      ShowSlot(4);
      SpawnGroup(15, first(15), &CivilBool);
      SpawnGroup(16, random(16), &UfoBoolComander);
      SpawnGroup(17, random(17), &UfoBool);
      break;
    default:
      break;
  }
  director->BarelSpawnFunction();
}

void LevelController_Korvid::SpawnMission4() {
  InGame* director = InGame::instance.get();
  const auto& packs = director->AI_PlayerPack;
  if (Transform* ufo = director->UFOParent.get()) {
    ufo->gameObject()->SetActive(true);
    if (packs.size() > 11) {
      if (Transform* p = At(packs[11].SpawnPointEnemy, packs[11].RandomPointIndex()))
        ufo->SetPosition(Vector3(p->position().x, kUfoHeight, p->position().z));
    }
  }
  ShowSlot(4);
  int civilians = packs.size() > 11 ? packs[11].FirstCount() : 0;
  SpawnGroup(11, civilians, &CivilBool);
  int commanders = packs.size() > 12 ? packs[12].FirstCount() : 0;
  SpawnGroup(12, commanders, &UfoBoolComander);
  int aliens = packs.size() > 12 ? packs[12].RandomCount() : 0;
  SpawnGroup(12, aliens, &UfoBool);
}

void LevelController_Korvid::SpawnAi(int Count) {
  InGame* director = InGame::instance.get();
  if (!director || Count < 0 || Count >= static_cast<int>(director->AI_PlayerPack.size())) return;
  const AiPlayerPack& group = director->AI_PlayerPack[Count];
  const auto& points = group.SpawnPointEnemy;

  // Instantiates template index `tmpl` at spawn point `point`; nullptr when either is missing.
  auto spawn = [&](int tmpl, int point) -> GameObject* {
    if (tmpl < 0 || tmpl >= static_cast<int>(group.PlayerAI.size())) return nullptr;
    GameObject* original = group.PlayerAI[tmpl].get();
    Transform* at = At(points, point);
    if (!original || !at) return nullptr;
    return Object::Instantiate(original, at->position(), at->rotation());
  };
  auto registerAs = [](std::vector<ObjectRef<Transform>>& list, int& count, GameObject* go) {
    count += 1;
    list.emplace_back(go->transform());
    go->SetActive(true);
  };
  auto asEnemy = [&](GameObject* go) { registerAs(director->AllSpawnEnemy, director->AllSpawnEnemyCount, go); };
  auto asCivil = [&](GameObject* go) { registerAs(director->AllSpawnCivil, director->AllSpawnCivilCount, go); };
  auto asPolice = [&](GameObject* go) { registerAs(director->AllSpawnPolice, director->AllSpawnPoliceCount, go); };
  auto soldier = [&](GameObject* go) {
    if (StateController* sc = go->GetComponent<StateController>()) {
      sc->aimTarget = Player.get();
      sc->patrolWayPoints = points;
    }
  };
  Transform* civil = At(director->AllSpawnCivil, 0);

  switch (Mission) {
    case 1:
    case 2:
      if (!EnemyBool) return;
      if (GameObject* go = spawn(0, group.RandomPointIndex())) {
        soldier(go);
        asEnemy(go);
        if (Mission == 2) director->AllSpawnEnemyRealTime.emplace_back(go->transform());
      }
      if (Mission == 1) EnemyBool = false;
      return;
    case 5:
      if (GameObject* go = spawn(0, group.RandomPointIndex())) {
        soldier(go);
        asEnemy(go);
        TimerBool = true;
        timeRemaining += GameManager::AddTimeM5();
      }
      return;
    case 3:
    case 6:
      if (CivilBool) {
        int point = group.RandomPointIndex();
        if (GameObject* go = spawn(0, point)) {
          if (Mission == 3) SetTargets(go, points);
          asCivil(go);
          if (Mission == 6) At(points, point)->gameObject()->SetName("StaticWp");
        }
        CivilBool = false;
      } else if (ZombieBool) {
        AiCount = group.PlayerAI.empty() ? 0 : Random::Range(0, static_cast<int>(group.PlayerAI.size()));
        if (GameObject* go = spawn(AiCount, group.RandomPointIndex())) {
          AddTarget(go, civil);
          asEnemy(go);
          TimerBool = true;
          timeRemaining += Mission == 3 ? GameManager::AddTimeM3() : GameManager::AddTimeM6();
        }
        ZombieBool = false;
      }
      return;
    case 4:
      if (CivilBool) {
        SpawnUfo = group.RandomPointIndex();
        if (GameObject* go = spawn(0, SpawnUfo)) {
          SetTargets(go, points);
          asCivil(go);
        }
        CivilBool = false;
      } else if (UfoBoolComander) {
        AiCount = 1;
        if (GameObject* go = spawn(1, SpawnUfo)) {
          AddTarget(go, civil);
          asEnemy(go);
        }
        UfoBoolComander = false;
      } else if (UfoBool) {
        AiCount = 0;
        if (GameObject* go = spawn(0, group.RandomPointIndex())) {
          SetTargets(go, points);
          asEnemy(go);
          ufoCo += 1;
        }
        UfoBool = false;
      }
      return;
    case 7:
    case 8:
      if (CivilBool) {
        SpawnUfo = group.RandomPointIndex();
        if (GameObject* go = spawn(0, SpawnUfo)) asCivil(go);
        CivilBool = false;
      } else if (Mission == 7 && Teror_bool) {
        if (GameObject* go = spawn(0, group.RandomPointIndex())) {
          NavID += 1;
          AddTarget(go, civil);
          AddStoppingDistance(go, static_cast<float>(NavID + 1));
          asEnemy(go);
        }
        Teror_bool = false;
      } else if (Mission == 7 && Police_Bool) {
        AiCount = 0;
        if (GameObject* go = spawn(0, group.RandomPointIndex())) {
          AddTarget(go, At(director->AllSpawnEnemy, ID));
          AddStoppingDistance(go, static_cast<float>(ID + 1));
          asPolice(go);
          int enemies = static_cast<int>(director->AllSpawnEnemy.size());
          if (ID < enemies) {
            ID += 1;
            if (ID == enemies) ID = 0;
          } else {
            ID = 0;
          }
        }
        Police_Bool = false;
      } else if (Mission == 8 && UfoBoolComander) {
        if (GameObject* go = spawn(0, group.RandomPointIndex())) {
          if (civil) go->transform()->SetPosition(civil->position());
          AddTarget(go, civil);
          asEnemy(go);
        }
        UfoBoolComander = false;
      } else if (Mission == 8 && UfoBool) {
        AiCount = 0;
        if (GameObject* go = spawn(0, group.RandomPointIndex())) {
          AddTarget(go, At(director->AllSpawnEnemy, 0));
          asPolice(go);
        }
        UfoBool = false;
      }
      return;
    default:
      return;
  }
}

void LevelController_Korvid::LoginFirebase() { AnalyticsSystem::Get().LogLogin(); }

void LevelController_Korvid::EnemyCheckCount() {}

// ---- HUD, start panel, items and end panels ----

void LevelController_Korvid::UpdateUi() {
  SetText(GoldText.get(), Str(PlayerData::Gold()));
  SetText(CashText.get(), Str(PlayerData::Cash()));
}

void LevelController_Korvid::checkItem() {
  int g = GameManager::Grenade();
  int h = GameManager::Health();
  SetText(GrenadeCountIG.get(), Str(g));
  SetText(HealthCountIG.get(), Str(h));
  SetText(GrenadeText.get(), Str(g) + "/3");
  SetText(HealthText.get(), Str(h) + "/1");
  bool grenadeFull = g > kMaxGrenades - 1;
  SetText(GrenadePriceText.get(), grenadeFull ? "Max" : Str(GrenadePrice));
  if (Button* b = GrenadeButton.get()) b->interactable = !grenadeFull;
  bool healthFull = h > 0;
  SetText(HealthPricetext.get(), healthFull ? "Max" : Str(HealthPrice));
  if (Button* b = HealthButton.get()) b->interactable = !healthFull;
}

void LevelController_Korvid::StartPanel() {
  InGame* director = InGame::instance.get();
  int enemies = director ? director->AllSpawnEnemyCount : 0;
  EnemyStatic = enemies;
  BarelStatic = BarelDynamic;
  SetActive(StartMenuPanel.get(), true);
  for (int k : kStartSlots) {
    if (k >= static_cast<int>(MissionUi.size()) || k >= static_cast<int>(MissionUIStart.size())) continue;
    if (!MissionUi[k].Enabled) continue;
    const game::MissionUIStart& line = MissionUIStart[k];
    GameObject* go = line.MissionUi.get();
    if (!go) continue;
    std::string count = k == kBarrelSlot ? "X" + Str(BarelDynamic)
                        : k == kTimeSlot ? Str(timeRemaining) + "s"
                                         : "X" + Str(enemies);
    if (Idle* idle = go->GetComponent<Idle>()) {
      SetText(idle->countEnemy.get(), count);
      SetText(idle->IdleText.get(), line.IdleTextString);
      SetText(idle->additionalText.get(), line.additionalTextString);
    }
    go->SetActive(true);
  }
  Firebase_Analytics::SelectContent("LevelStart", "Start " + Str(Mission));
}

void LevelController_Korvid::buyItem(std::string item) {
  int cash = PlayerData::Cash();
  int g = GameManager::Grenade();
  int h = GameManager::Health();
  if (item == "Grenade" && g < kMaxGrenades) {
    if (GrenadePrice <= static_cast<float>(cash)) {
      PlayerData::SetCash(cash - static_cast<int>(GrenadePrice));
      UpdateUi();
      GameManager::SetGrenade(g + 1);
      checkItem();
    } else {
      SetActive(PurchaseFailed.get(), true);
    }
  } else if (item == "Health" && h < kMaxHealthKits) {
    if (HealthPrice <= static_cast<float>(cash)) {
      PlayerData::SetCash(cash - static_cast<int>(HealthPrice));
      GameManager::SetHealth(h + 1);
      UpdateUi();
      checkItem();
    } else {
      SetActive(PurchaseFailed.get(), true);
    }
  }
}

void LevelController_Korvid::FalseStartPanel() {
  SetActive(StartMenuPanel.get(), false);
  if (Mission == 5 || Mission == 3 || Mission == 6) timerIsRunning = true;
  InGame* director = InGame::instance.get();
  EnemyStatic = director ? director->AllSpawnEnemyCount : 0;
  BarelStatic = BarelDynamic;
  if (GameManager::Grenade() > 0) SetActive(GrenadeButtonInGame.get(), true);
  if (GameManager::Health() > 0) SetActive(HealthButtonInGame.get(), true);
}

void LevelController_Korvid::Update() {
  if (MissionComplete_bool) return;
  if (TimerBool && timerIsRunning) {
    if (timeRemaining > 0.0f) {
      timeRemaining -= Time::deltaTime;
      DisplayTime(timeRemaining);
    } else {
      Debug::Log("Time has run out!");
      timerIsRunning = false;
      timeRemaining = 0.0f;
      if (Mission == 5)
        if (SimplePlayerHealth* health = PlayerHealth()) health->MissionFailed();
      TimerBool = false;
    }
  }
  MissionUiUpdate();
}

void LevelController_Korvid::MissionUiUpdate() {
  InGame* director = InGame::instance.get();
  int enemies = director ? director->AllSpawnEnemyCount : 0;
  auto enabled = [&](int k) { return k < static_cast<int>(MissionUi.size()) && MissionUi[k].Enabled; };
  for (int k : kEnemySlots)
    if (enabled(k)) SetText(MissionUi[k].ValueText.get(), Str(enemies) + "/" + Str(EnemyStatic));
  if (enabled(kBarrelSlot))
    SetText(MissionUi[kBarrelSlot].ValueText.get(), Str(BarelDynamic) + "/" + Str(BarelStatic));
}

void LevelController_Korvid::DisplayTime(float timeToDisplay) {
  float t = timeToDisplay + 1.0f;
  int minutes = static_cast<int>(std::floor(t / 60.0f));
  int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  Text* text = timeText.get();
  if (!text) return;
  if (t < 5.0f && !(text->color == Color::red)) text->color = Color::red;
  text->text = Format("{0:00}:{1:00}", minutes, seconds);
}

void LevelController_Korvid::MissionComplete() {
  Firebase_Analytics::SelectContent("MissionComplete", "Complete " + Str(Mission));
  Time::timeScale = 1.0f;
  MissionComplete_bool = true;
  Mission = Mission == 7 ? 0 : Mission + 1;
  // A mission can end before its start was pressed; the briefing must not stay open under the panel.
  SetActive(StartMenuPanel.get(), false);
  SetActive(MissionCompletePanel.get(), true);
  Firebase_Analytics::SelectContent("Completed_Panel", "CompleteP " + Str(Mission));
}

void LevelController_Korvid::MissionFailed() {
  Firebase_Analytics::SelectContent("MissionFailed", "Failed " + Str(Mission));
  Time::timeScale = 1.0f;
  SetActive(StartMenuPanel.get(), false);
  SetActive(MissionFailedPanel.get(), true);
}

void LevelController_Korvid::ExitGame() {
  Firebase_Analytics::SelectContent("ExitGame", "Mission " + Str(Mission));
  Application::Quit();
}

void LevelController_Korvid::timeScale(int time) { Time::timeScale = static_cast<float>(time); }

void LevelController_Korvid::MissionRestart() {
  Time::timeScale = 1.0f;
  std::string scene = SceneManager::GetActiveScene().name();
  if (LoadingScreen* screen = LoadingScreen::Instance) screen->Show(SceneManager::LoadSceneAsync(scene));
  else SceneManager::LoadScene(scene);
}

void LevelController_Korvid::ResumeAdsClcik() {}

Text* LevelController_Korvid::grenadeCount() const { return GrenadeCountIG.get(); }

SimplePlayerHealth* LevelController_Korvid::PlayerHealth() const {
  return Player ? Player->gameObject()->GetComponentInChildren<SimplePlayerHealth>(true) : nullptr;
}

void LevelController_Korvid::MissionFailedWith(const std::string& title, const std::string& explanation) {
  SetText(DeadMainText.get(), title);
  SetText(DeadAciqlamaText.get(), explanation);
  MissionFailed();
}

void LevelController_Korvid::KillPlayer() {
  if (SimplePlayerHealth* health = PlayerHealth()) health->health = -1.0f;
}

}  // namespace sl::game
