/*
 * Keeps one record for each mission of an automated run. EndFrame drives it: it opens a record
 * once a level is there, follows the counts, and closes the record on the complete panel, the
 * failure panel or the timeout. While open_ and closed_ are both set, the mission has ended but
 * its scene remains, and late payments go to the last stored record. OnSceneLoaded clears both
 * flags for the next mission, and the application quits once done() holds.
 */
#include "game/bot/MissionRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Profiler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ai/CivilHealth.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/MissionComplete.h"
#include "game/mission/MissionState.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/progress/PlayerData.h"
#include "game/shop/ShopStore.h"
#include "game/weapon/SniperScriptLPFP.h"

namespace sl::game {

namespace {
// The longest the run waits, after its last mission, for the claim or restart to reload.
constexpr double kGraceSeconds = 30.0;
}  // namespace

MissionRunner::MissionRunner(Settings settings) : settings_(std::move(settings)) {
  if (settings_.timeoutSeconds <= 0.0) settings_.timeoutSeconds = 600.0;
}

void MissionRunner::BeforeMissionLoad() {
  if (!settings_.cycle.empty() && settings_.chooseMission)
    settings_.chooseMission(CycleMission(static_cast<int>(records_.size())));
}

void MissionRunner::HookLoader(const std::string& sceneName) {
  // The loader set before is kept and called after the mission is chosen, so the scene is built
  // with that choice. The new loader captures this, so the runner must outlive it.
  SceneManager::Loader inner = SceneManager::loader();
  SceneManager::SetLoader([this, inner, sceneName](const std::string& name, Scene& scene) {
    if (name == sceneName) BeforeMissionLoad();
    return inner ? inner(name, scene) : false;
  });
}

int MissionRunner::CycleMission(int k) const {
  if (settings_.cycle.empty()) return 0;
  // The list repeats: with missions 3 and 5, two records so far give index 0 and mission 3 again.
  // k must not be negative, since the cast would turn it into a huge index.
  return settings_.cycle[static_cast<size_t>(k) % settings_.cycle.size()];
}

void MissionRunner::OnSceneLoaded(Scene&) {
  if (open_ && !closed_) Close("unfinished");  // left the scene without an end
  open_ = false;
  closed_ = false;
  sceneSeconds_ = 0.0;
  if (done()) Application::Quit();
}

void MissionRunner::Open() {
  open_ = true;
  current_ = MissionRecord{};
  current_.level = PlayerData::Level();
  current_.cashBefore = current_.cashAfter = PlayerData::Cash();
  current_.goldBefore = current_.goldAfter = PlayerData::Gold();
  // Starts the store's tracking together with the cash and gold figures above, so all of them
  // cover the same mission.
  store_.Reset();
}

// The record is passed in because it moves: current_ while the mission runs, records_.back() once
// it is closed.
void MissionRunner::Follow(MissionRecord& record) {
  store_.Look(record.purchases, record.gifts);
  record.cashAfter = PlayerData::Cash();
  record.goldAfter = PlayerData::Gold();
}

void MissionRunner::Close(const std::string& result) {
  current_.result = result;
  current_.protectedHit = 0;
  // Counts characters, not hits: one struck twice adds 1. Inactive ones are searched too, so a
  // victim already switched off still counts.
  for (CivilHealth* h : FindObjectsOfType<CivilHealth>(true))
    if (h->shotHits() > 0) ++current_.protectedHit;
  current_.seconds = sceneSeconds_;
  current_.rifle = ShopStore::EquippedWeapon();
  current_.rifleName = store_.RifleName(current_.rifle);
  if (LevelController_Korvid* level = LevelController_Korvid::instance.get()) {
    // The rifle in the player's hands, when it carries a stored name, overrides the name looked up
    // from the equipped id.
    if (GameObject* player = level->player())
      if (auto* rifle = player->GetComponentInChildren<SniperScriptLPFP>(true); rifle && !rifle->storedWeaponName.empty())
        current_.rifleName = rifle->storedWeaponName;
    if (result == "failed" && level->DeadMainText) current_.reason = level->DeadMainText->text;
  }
  const int badge = ShopStore::EquippedBadge();
  current_.badge = badge >= 0 && badge < ShopStore::kNoBadge ? badge : -1;
  if (settings_.memoryMb) current_.memoryMb = settings_.memoryMb();
  // This stores a copy, so later changes to current_ no longer reach the list.
  records_.push_back(current_);
  closed_ = true;
  Debug::Log("Mission " + std::to_string(current_.mission) + " " + result +
             (current_.reason.empty() ? "" : " (" + current_.reason + ")") + ": " + std::to_string(current_.kills) +
             " kills, " + std::to_string(current_.headShots) + " head shots, " +
             std::to_string(static_cast<int>(current_.seconds)) + " s" +
             (current_.protectedHit ? ", " + std::to_string(current_.protectedHit) + " protected hit" : "") +
             (settings_.memoryMb ? ", memory " + Format("{0:F1}", current_.memoryMb) + " MB" : ""));
}

void MissionRunner::Finish() {
  // Only a mission still running is closed here; a second call finds open_ false and adds no
  // record.
  if (open_ && !closed_) Close("unfinished");
  open_ = false;
}

void MissionRunner::EndFrame() {
  static const int kBookScope = Profiler::Id("bot");
  ProfileScope scope(kBookScope);
  sceneSeconds_ += Time::deltaTime;
  if (done()) {
    // Unscaled time, so the wait also runs out while the game is paused.
    graceSeconds_ += Time::unscaledDeltaTime;
    if (graceSeconds_ > kGraceSeconds) Application::Quit();
  }
  const MissionState state = MissionState::Read();
  if (!state.level) return;
  if (!open_) {
    if (done()) return;  // the run is over; this scene only waits for the stop
    Open();
  }
  // Copied from the store when the controller starts; advanced again when the mission completes.
  if (current_.mission == 0) current_.mission = state.mission;
  if (state.scores && !closed_) {
    // The score holder counts a kill by a head shot under head shots only.
    current_.headShots = state.headshootCount;
    // Seven kills and three head shots make 10 kills in the record.
    current_.kills = state.killCount + current_.headShots;
    if (const GameManager_Korvid* counts = GameManager_Korvid::instance) {
      current_.barrels = counts->BarelCount;
      current_.cars = counts->CarCount;
    }
  }
  // Still followed after the end, so cash from a claim lands in the mission that earned it.
  if (closed_ && !records_.empty()) Follow(records_.back());
  else if (!closed_) Follow(current_);
  if (closed_) {
    // The reward is paid a few seconds into the complete panel.
    if (!records_.empty() && records_.back().result == "completed")
      if (const MissionComplete* reward = state.reward) {
        records_.back().gold = reward->AllGold;
        records_.back().cash = reward->AllXP;
      }
    // A closed mission must not reach the checks below, or its panel would add a record every
    // frame.
    return;
  }
  // When several ends fall in one frame, completion wins over failure and failure over the
  // timeout.
  if (state.completePanel) Close("completed");
  else if (state.failedPanel) Close("failed");
  else if (sceneSeconds_ >= settings_.timeoutSeconds) {
    // Closed before the reload, so OnSceneLoaded finds it closed and does not record it twice.
    Close("unfinished");
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
  }
}

}  // namespace sl::game
