/*
 * Takes one mission from scene start to its end panel. Start creates the player and reads the
 * mission number, FirstSpawn turns that mission's table row into characters, StartPanel shows the
 * briefing from the resulting counts, and FalseStartPanel closes it and starts the clock. Update
 * then runs the countdown and the objective texts until MissionComplete stops them. The steps are
 * joined by delays and shared fields: Mission selects the row, the spawn flags choose what SpawnAi
 * creates, and MissionUi[k].Enabled decides which objectives are shown.
 */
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
#include "game/mission/MissionTable.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/GameManager.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/LoadingScreen.h"
#include "game/shop/BadgeShop.h"
#include "game/shop/GunsShop.h"
#include "game/shop/StoreBadge.h"
#include "game/shop/StoreModel.h"
#include "game/weapon/AutoTarget.h"

namespace sl::game {

namespace {

// Must stay shorter than kStartPanelDelay: StartPanel reads the enemy count that the spawns
// produce, and a count of zero fails the mission.
constexpr float kFirstSpawnDelay = 1.0f;   // seconds from start to the spawns
constexpr float kStartPanelDelay = 1.5f;   // seconds from start to the start panel
constexpr int kMaxGrenades = 3;
constexpr int kMaxHealthKits = 1;
constexpr const char* kNoEnemiesTitle = "Mission could not start";
constexpr const char* kNoEnemiesReason = "No enemies were placed for this mission. Try it again.";

void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}

void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Gives null for an index outside the list, so callers can pass an unchecked index and test only
// the result.
Transform* At(const std::vector<ObjectRef<Transform>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

// Appends to the targets the character already has, while SetTargets replaces the whole list. A
// null target adds nothing.
void AddTarget(GameObject* character, Transform* target) {
  AutoTarget* at = character->GetComponent<AutoTarget>();
  if (at && target) at->autotarget.emplace_back(target);
}

void SetTargets(GameObject* character, const std::vector<ObjectRef<Transform>>& targets) {
  if (AutoTarget* at = character->GetComponent<AutoTarget>()) at->autotarget = targets;
}

// The extra is added to the agent's own stopping distance, so characters given different extras
// halt at different distances from a shared target.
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
  // FirstSpawn and StartPanel are also scheduled by these names as strings, through Invoke, so
  // renaming one means changing both places.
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
  // An override above zero forces debug mode, and debug mode writes the chosen mission as the
  // current one. This happens in Awake so that Start and PlayerSpawn already read the forced
  // number.
  if (runMissionOverride > 0) {
    IsDebug = true;
    MissionDebug = runMissionOverride;
  }
  if (IsDebug) GameManager::SetMissionCount(MissionDebug);
  // The time scale is global and timeScale() can leave it at another value, so each scene start
  // puts it back to normal speed.
  Time::timeScale = 1.0f;
}

void LevelController_Korvid::OnDestroy() {
  // Cleared only while it still points here, so that destroying an old controller can't wipe out
  // the instance of a newer one.
  if (instance.get() == this) instance = nullptr;
}

void LevelController_Korvid::Start() {
  UpdateUi();
  PlayerSpawn();
  checkItem();
  // FirstSpawn looks up its row by Mission but runs a second later, so it finds the value set
  // here. PlayerSpawn runs before this line and therefore asks GameManager for the number itself.
  Mission = GameManager::MissionCount();
  UpdateUi();
  if (InGame* director = InGame::instance.get()) director->ChangeMap();
  Invoke("StartPanel", kStartPanelDelay);
}

void LevelController_Korvid::PlayerSpawn() {
  GameManager_Korvid* gm = _GameManager_Korvid ? _GameManager_Korvid.get() : GameManager_Korvid::instance;
  Transform* selected = gm ? gm->SelectedPlayer.get() : nullptr;
  if (selected) {
    // Missions count from 1 and the points from 0, so mission 3 uses PlayerSpawnPoint[2]. With no
    // such point the player is cloned without a given position.
    Transform* point = At(PlayerSpawnPoint, GameManager::MissionCount() - 1);
    GameObject* go = point ? Object::Instantiate(selected->gameObject(), point->position(), point->rotation())
                           : Object::Instantiate(selected->gameObject());
    Player = go->transform();
    go->SetName("Player");
    // The shops get the new player's components here, before their Setup calls below, which come
    // last for that reason.
    if (GunsShop* guns = _gunshop.get()) guns->StoreModelPlayer = go->GetComponent<StoreModel>();
    if (BadgeShop* badges = _badgeShop.get()) badges->_StoreBadgePlayer = go->GetComponent<StoreBadge>();
    go->SetActive(false);
  }
  // Scheduled even when no player is selected, so the mission's characters are still placed.
  Invoke("FirstSpawn", kFirstSpawnDelay);
  if (GunsShop* guns = _gunshop.get()) guns->Setup();
  if (BadgeShop* badges = _badgeShop.get()) badges->Setup();
}

// Enabled is the lasting record of the mission's objectives: StartPanel and MissionUiUpdate skip
// any slot that was not switched on here.
void LevelController_Korvid::ShowSlot(int k) {
  if (k < 0 || k >= static_cast<int>(MissionUi.size())) return;
  SetActive(MissionUi[k].MissionUi.get(), true);
  MissionUi[k].Enabled = true;
}

// Returns the address of the field so that SpawnGroup can set it and SpawnAi can test and clear
// it. Null means that the rule needs no flag.
bool* LevelController_Korvid::Flag(SpawnFlag flag) {
  switch (flag) {
    case SpawnFlag::Enemy: return &EnemyBool;
    case SpawnFlag::Civil: return &CivilBool;
    case SpawnFlag::Zombie: return &ZombieBool;
    case SpawnFlag::Ufo: return &UfoBool;
    case SpawnFlag::UfoComander: return &UfoBoolComander;
    case SpawnFlag::Police: return &Police_Bool;
    case SpawnFlag::Teror: return &Teror_bool;
    case SpawnFlag::None: break;
  }
  return nullptr;
}

void LevelController_Korvid::SpawnGroup(int group, int count, bool* flag) {
  for (int i = 0; i < count; ++i) {
    // Set again on every pass because SpawnAi may clear it: with a clearing rule and a count of 3,
    // the flag is raised and lowered three times. Setting it once before the loop would leave the
    // later passes without it.
    if (flag) *flag = true;
    SpawnAi(group);
  }
}

void LevelController_Korvid::FirstSpawn() {
  InGame* director = InGame::instance.get();
  if (!director) return;
  AiCount = 0;
  // A mission without a row places no characters, but the barrels below are still placed.
  if (const MissionRow* row = MissionTable::Row(Mission)) SpawnMission(*row, *director);
  director->BarelSpawnFunction();
}

void LevelController_Korvid::SpawnMission(const MissionRow& row, InGame& director) {
  const auto& packs = director.AI_PlayerPack;
  auto pack = [&](int g) -> const AiPlayerPack* {
    return g >= 0 && g < static_cast<int>(packs.size()) ? &packs[g] : nullptr;
  };
  // A group index outside the packs counts as zero, so that step spawns nobody.
  auto count = [&](const SpawnStep& step) {
    const AiPlayerPack* p = pack(step.group);
    if (!p) return 0;
    return step.count == SpawnStep::Count::First ? p->FirstCount() : p->RandomCount();
  };
  // Set before the first spawn, so characters that ask the director as they wake see this
  // mission's value.
  director.AlarmEnemy = row.alarmEnemy;
  // The ship lands at a point of the first step's group, and it does so before any character
  // exists.
  if (row.ufoLands && !row.steps.empty()) LandUfo(director, pack(row.steps.front().group));
  for (int k : row.slots) ShowSlot(k);
  // With countsFirst, all the counts are drawn before anything spawns, and counts[i] belongs to
  // steps[i]. Otherwise each count is drawn just before its own group, between the random choices
  // of the spawns.
  std::vector<int> counts;
  if (row.countsFirst)
    for (const SpawnStep& step : row.steps) counts.push_back(count(step));
  for (size_t i = 0; i < row.steps.size(); ++i) {
    const SpawnStep& step = row.steps[i];
    SpawnGroup(step.group, row.countsFirst ? counts[i] : count(step), Flag(step.rule->flag));
  }
}

void LevelController_Korvid::LandUfo(InGame& director, const AiPlayerPack* group) {
  Transform* ufo = director.UFOParent.get();
  if (!ufo) return;
  // The ship becomes visible even without a group or a valid point; it then keeps the position it
  // has in the scene.
  ufo->gameObject()->SetActive(true);
  if (!group) return;
  if (Transform* p = At(group->SpawnPointEnemy, group->RandomPointIndex()))
    ufo->SetPosition(Vector3(p->position().x, MissionTable::kUfoHeight, p->position().z));
}

// Count is the index of a spawn group, not a number of characters: each call creates at most one.
// The group supplies the templates and points, while the rule comes from the mission's row.
void LevelController_Korvid::SpawnAi(int Count) {
  InGame* director = InGame::instance.get();
  if (!director || Count < 0 || Count >= static_cast<int>(director->AI_PlayerPack.size())) return;
  const MissionRow* row = MissionTable::Row(Mission);
  if (!row) return;
  // The first kind of the mission whose flag is set (or that needs none) spawns.
  for (const SpawnStep& step : row->steps) {
    // Steps are tried in table order, whichever step asked for the spawn. A rule without a flag
    // always matches, so steps listed after it are never reached, and a rule that leaves its flag
    // set keeps winning over later ones.
    const SpawnRule& rule = *step.rule;
    bool* flag = Flag(rule.flag);
    if (flag && !*flag) continue;
    Spawn(rule, director->AI_PlayerPack[Count], *director);
    // Lowering the flag lets a later step match on the next call; SpawnGroup raises it again if
    // more of this kind are due.
    if (flag && rule.clearsFlag) *flag = false;
    return;
  }
}

void LevelController_Korvid::Spawn(const SpawnRule& rule, const AiPlayerPack& group, InGame& director) {
  using R = SpawnRule;
  const auto& points = group.SpawnPointEnemy;
  // Null until a civilian has been registered, so rules that target the civilian depend on an
  // earlier step having spawned one.
  Transform* civil = At(director.AllSpawnCivil, 0);

  int tmpl = 0;
  if (rule.tmpl == R::Template::Second) tmpl = 1;
  else if (rule.tmpl == R::Template::AnyOfGroup)
    tmpl = group.PlayerAI.empty() ? 0 : Random::Range(0, static_cast<int>(group.PlayerAI.size()));
  if (rule.setsAiCount) AiCount = tmpl;
  // A rule with neither random choice uses the index in SpawnUfo, which RandomKept stores. One
  // character can thus pick a point at random and later ones appear at the same place.
  int point = SpawnUfo;
  if (rule.point == R::Point::Random) point = group.RandomPointIndex();
  else if (rule.point == R::Point::RandomKept) point = SpawnUfo = group.RandomPointIndex();

  // An empty group leaves tmpl at 0, and 0 >= 0 returns here. Nothing is created or registered,
  // though AiCount and SpawnUfo may already have changed.
  if (tmpl >= static_cast<int>(group.PlayerAI.size())) return;
  GameObject* original = group.PlayerAI[tmpl].get();
  Transform* at = At(points, point);
  if (!original || !at) return;
  GameObject* go = Object::Instantiate(original, at->position(), at->rotation());

  // Wired while still asleep; registering wakes it.
  switch (rule.wiring) {
    case R::Wiring::None:
      break;
    case R::Wiring::Soldier:
      if (StateController* sc = go->GetComponent<StateController>()) {
        sc->aimTarget = Player.get();
        sc->patrolWayPoints = points;
      }
      break;
    case R::Wiring::GroupPoints:
      SetTargets(go, points);
      break;
    case R::Wiring::ChaseCivilian:
      AddTarget(go, civil);
      break;
    case R::Wiring::AttackCivilian:
      // Moves the clone from its spawn point onto the civilian; without a civilian it stays at the
      // point.
      if (civil) go->transform()->SetPosition(civil->position());
      AddTarget(go, civil);
      break;
    case R::Wiring::Terrorist:
      // Raised before use, so each one stops farther out than the last: if NavID was 0, the first
      // gets 2 extra and the second 3.
      NavID += 1;
      AddTarget(go, civil);
      AddStoppingDistance(go, static_cast<float>(NavID + 1));
      break;
    case R::Wiring::PoliceInTurn:
      // ID is the index of the enemy this officer goes for, and also sets the spacing: index 0
      // adds 1, index 2 adds 3. It moves on only at the end of Spawn, so both lines use the same
      // value.
      AddTarget(go, At(director.AllSpawnEnemy, ID));
      AddStoppingDistance(go, static_cast<float>(ID + 1));
      break;
    case R::Wiring::GuardFirstEnemy:
      AddTarget(go, At(director.AllSpawnEnemy, 0));
      break;
  }

  // The count and the list are updated before the character is activated, so code that runs as it
  // wakes already finds it registered.
  auto registerAs = [go](std::vector<ObjectRef<Transform>>& list, int& count) {
    count += 1;
    list.emplace_back(go->transform());
    go->SetActive(true);
  };
  switch (rule.roster) {
    case R::Roster::Enemy: registerAs(director.AllSpawnEnemy, director.AllSpawnEnemyCount); break;
    case R::Roster::Civilian: registerAs(director.AllSpawnCivil, director.AllSpawnCivilCount); break;
    case R::Roster::Police: registerAs(director.AllSpawnPolice, director.AllSpawnPoliceCount); break;
  }

  if (rule.alarmList) director.AllSpawnEnemyRealTime.emplace_back(go->transform());
  // The time adds up over characters: three spawns worth 20 seconds each give 60. TimerBool only
  // marks that there is a limit; the countdown waits for timerIsRunning, which FalseStartPanel
  // sets.
  if (rule.addTime) {
    TimerBool = true;
    timeRemaining += rule.addTime();
  }
  // This renames the spawn point's object, not the character.
  if (rule.nameStaticWp) at->gameObject()->SetName("StaticWp");
  if (rule.countsUfo) ufoCo += 1;
  if (rule.wiring == R::Wiring::PoliceInTurn) NextPoliceTarget(static_cast<int>(director.AllSpawnEnemy.size()));
}

// Steps ID through the enemies and wraps: with 3 enemies it goes 0, 1, 2, 0. With no enemies, or
// an ID past the end, it returns to 0.
void LevelController_Korvid::NextPoliceTarget(int enemies) {
  if (ID < enemies) {
    ID += 1;
    if (ID == enemies) ID = 0;
  } else {
    ID = 0;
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
  // The limits are spelled out in these two texts, so changing kMaxGrenades or kMaxHealthKits
  // means changing them as well.
  SetText(GrenadeText.get(), Str(g) + "/3");
  SetText(HealthText.get(), Str(h) + "/1");
  // Full from 3 grenades up, since 3 > 2. A full item shows "Max" instead of its price and its
  // button can't be pressed.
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
  // With nobody to count off the mission could never end: it fails at once and says why.
  if (enemies <= 0 && !MissionComplete_bool && !GameManager::isGameOver) {
    Debug::LogError("Mission " + Str(Mission) + " has no enemy to count: its spawn groups placed nobody");
    // Marked as over before the failure panel opens, so other code that checks isGameOver already
    // sees the mission as ended.
    GameManager::isGameOver = true;
    MissionFailedWith(kNoEnemiesTitle, kNoEnemiesReason);
    return;
  }
  // These are the totals on the right of the "3/5" texts; FalseStartPanel takes them again when
  // play begins.
  EnemyStatic = enemies;
  BarelStatic = BarelDynamic;
  SetActive(StartMenuPanel.get(), true);
  for (int k : ObjectiveSlot::kStartPanel) {
    // The slot lists are filled in the scene and may differ in length, so k must fit both before
    // either is indexed.
    if (k >= static_cast<int>(MissionUi.size()) || k >= static_cast<int>(MissionUIStart.size())) continue;
    if (!MissionUi[k].Enabled) continue;
    // The type needs its namespace here because the member MissionUIStart has the same name and
    // would be found first.
    const game::MissionUIStart& line = MissionUIStart[k];
    GameObject* go = line.MissionUi.get();
    if (!go) continue;
    // Barrels and enemies read like "X5", and the time slot shows the seconds followed by "s".
    std::string count = k == ObjectiveSlot::kBarrels ? "X" + Str(BarelDynamic)
                        : k == ObjectiveSlot::kTime  ? Str(timeRemaining) + "s"
                                                     : "X" + Str(enemies);
    if (Idle* idle = go->GetComponent<Idle>()) {
      SetText(idle->countEnemy.get(), count);
      SetText(idle->IdleText.get(), line.IdleTextString);
      SetText(idle->additionalText.get(), line.additionalTextString);
    }
    go->SetActive(true);
  }
  Firebase_Analytics::SelectContent("LevelStart", "Start " + Str(Mission));
  // the difficulty the mission is played at, in a second event so that the first stays as it is
  Firebase_Analytics::SelectContent("Difficulty", "Start " + Str(Mission) + " " +
                                                      PlayerSettings::DifficultyName(PlayerSettings::GetDifficulty()));
}

// The item is matched by its exact name. An unknown name or an item already at its limit does
// nothing, while too little cash opens the PurchaseFailed panel.
void LevelController_Korvid::buyItem(std::string item) {
  int cash = PlayerData::Cash();
  int g = GameManager::Grenade();
  int h = GameManager::Health();
  if (item == "Grenade" && g < kMaxGrenades) {
    if (GrenadePrice <= static_cast<float>(cash)) {
      // The price is compared as a float but charged without its fraction: 99.5 needs 100 cash and
      // takes 99.
      PlayerData::SetCash(cash - static_cast<int>(GrenadePrice));
      UpdateUi();
      GameManager::SetGrenade(g + 1);
      // checkItem reads the stock back from GameManager, so it has to follow the call that stores
      // the new count.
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
  // PlaySeconds measures from here, so time spent reading the briefing is not counted.
  playStartTime = Time::time;
  if (const MissionRow* row = MissionTable::Row(Mission); row && row->timed) timerIsRunning = true;
  InGame* director = InGame::instance.get();
  EnemyStatic = director ? director->AllSpawnEnemyCount : 0;
  BarelStatic = BarelDynamic;
  // Tested now rather than at scene start, because items may have been bought in the meantime.
  if (GameManager::Grenade() > 0) SetActive(GrenadeButtonInGame.get(), true);
  if (GameManager::Health() > 0) SetActive(HealthButtonInGame.get(), true);
}

void LevelController_Korvid::Update() {
  // Once the mission is complete, the countdown and the objective texts stay as they were.
  if (MissionComplete_bool) return;
  if (TimerBool && timerIsRunning) {
    if (timeRemaining > 0.0f) {
      // The last step can go below zero: 0.01 left minus a 0.02 frame gives -0.01, still shown as
      // 00:00. The next frame takes the other branch and ends the countdown.
      timeRemaining -= Time::deltaTime;
      DisplayTime(timeRemaining);
    } else {
      Debug::Log("Time has run out!");
      timerIsRunning = false;
      timeRemaining = 0.0f;
      // Running out of time fails the mission only when its row says so; otherwise the timer just
      // stops.
      if (const MissionRow* row = MissionTable::Row(Mission); row && row->failsOnTimeOut)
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
  // Reads as remaining over total: with 5 enemies at the start and 2 down, it shows "3/5".
  for (int k : ObjectiveSlot::kEnemyCounts)
    if (enabled(k)) SetText(MissionUi[k].ValueText.get(), Str(enemies) + "/" + Str(EnemyStatic));
  if (enabled(ObjectiveSlot::kBarrels))
    SetText(MissionUi[ObjectiveSlot::kBarrels].ValueText.get(), Str(BarelDynamic) + "/" + Str(BarelStatic));
}

// A negative start means that play has not begun, and a negative end that it is still going on.
// Started at 12 and completed at 75.5, it stays at 63.5; without an end it grows with the current
// time.
float LevelController_Korvid::PlaySeconds() const {
  if (playStartTime < 0.0f) return 0.0f;
  return std::max(0.0f, (playEndTime >= 0.0f ? playEndTime : Time::time) - playStartTime);
}

std::string LevelController_Korvid::ClockText(float seconds) {
  // Whole seconds are rounded down and negatives become 0, so 63.5 reads 01:03. Minutes run past
  // 59, as there is no hours field: 3725 reads 62:05.
  const int whole = static_cast<int>(std::floor(std::max(0.0f, seconds)));
  return Format("{0:00}:{1:00}", whole / 60, whole % 60);
}

void LevelController_Korvid::DisplayTime(float timeToDisplay) {
  // One second is added so that a started second shows in full: 59.2 left reads 01:00 and 0.5 left
  // reads 00:01.
  float t = timeToDisplay + 1.0f;
  int minutes = static_cast<int>(std::floor(t / 60.0f));
  int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  Text* text = timeText.get();
  if (!text) return;
  // Because of the added second, the text turns red with less than 4 seconds left, when it reads
  // 00:04. Nothing here turns it back.
  if (t < 5.0f && !(text->color == Color::red)) text->color = Color::red;
  text->text = Format("{0:00}:{1:00}", minutes, seconds);
}

void LevelController_Korvid::MissionComplete() {
  playEndTime = Time::time;
  Firebase_Analytics::SelectContent("MissionComplete", "Complete " + Str(Mission));
  Time::timeScale = 1.0f;
  MissionComplete_bool = true;
  // Moves on to the next mission, with 0 after the last one. The event above therefore carries the
  // finished mission and the one below the new value: finishing 4 sends "Complete 4" and then
  // "CompleteP 5".
  Mission = Mission == MissionTable::kMissionsPerLevel ? 0 : Mission + 1;
  // A mission can end before its start was pressed; the briefing must not stay open under the panel.
  SetActive(StartMenuPanel.get(), false);
  SetActive(MissionCompletePanel.get(), true);
  Firebase_Analytics::SelectContent("Completed_Panel", "CompleteP " + Str(Mission));
}

// Leaves Mission and MissionComplete_bool as they are, so the event names the mission that failed.
// The panel's texts must be set beforehand, as MissionFailedWith does.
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

// Takes whole numbers only: 0 halts scaled time and 1 restores normal speed.
void LevelController_Korvid::timeScale(int time) { Time::timeScale = static_cast<float>(time); }

void LevelController_Korvid::MissionRestart() {
  Time::timeScale = 1.0f;
  // Reloads the scene that is active now. With a loading screen the load runs asynchronously and
  // the screen is given the operation; otherwise it is a plain load.
  std::string scene = SceneManager::GetActiveScene().name();
  if (LoadingScreen* screen = LoadingScreen::Instance) screen->Show(SceneManager::LoadSceneAsync(scene));
  else SceneManager::LoadScene(scene);
}

void LevelController_Korvid::ResumeAdsClcik() {}

Text* LevelController_Korvid::grenadeCount() const { return GrenadeCountIG.get(); }

// Null before PlayerSpawn, when no player was selected, or when the player has no such component,
// so callers must test the result.
SimplePlayerHealth* LevelController_Korvid::PlayerHealth() const {
  return Player ? Player->gameObject()->GetComponentInChildren<SimplePlayerHealth>(true) : nullptr;
}

void LevelController_Korvid::MissionFailedWith(const std::string& title, const std::string& explanation) {
  SetText(DeadMainText.get(), title);
  SetText(DeadAciqlamaText.get(), explanation);
  MissionFailed();
}

// Opens no panel itself: it leaves the texts and a health of -1 on the player's health component.
// The texts are written first, so they are in place once the health drops below zero.
void LevelController_Korvid::KillPlayer(const std::string& title, const std::string& explanation) {
  SimplePlayerHealth* health = PlayerHealth();
  if (!health) return;
  health->failTitle = title;
  health->failReason = explanation;
  health->health = -1.0f;
}

}  // namespace sl::game
