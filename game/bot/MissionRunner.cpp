#include "game/bot/MissionRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Profiler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/ai/CivilHealth.h"
#include "game/mission/MissionComplete.h"
#include "game/mission/MissionState.h"
#include "game/shop/ShopStore.h"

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
  SceneManager::Loader inner = SceneManager::loader();
  SceneManager::SetLoader([this, inner, sceneName](const std::string& name, Scene& scene) {
    if (name == sceneName) BeforeMissionLoad();
    return inner ? inner(name, scene) : false;
  });
}

int MissionRunner::CycleMission(int k) const {
  if (settings_.cycle.empty()) return 0;
  return settings_.cycle[static_cast<size_t>(k) % settings_.cycle.size()];
}

void MissionRunner::OnSceneLoaded(Scene&) {
  if (open_ && !closed_) Close("unfinished");  // left the scene without an end
  open_ = false;
  closed_ = false;
  sceneSeconds_ = 0.0;
  if (done()) Application::Quit();
}

void MissionRunner::Close(const std::string& result) {
  current_.result = result;
  current_.protectedHit = 0;
  for (CivilHealth* h : FindObjectsOfType<CivilHealth>(true))
    if (h->shotHits() > 0) ++current_.protectedHit;
  current_.seconds = sceneSeconds_;
  current_.rifle = ShopStore::EquippedWeapon();
  const int badge = ShopStore::EquippedBadge();
  current_.badge = badge >= 0 && badge < ShopStore::kNoBadge ? badge : -1;
  records_.push_back(current_);
  closed_ = true;
  Debug::Log("Mission " + std::to_string(current_.mission) + " " + result + ": " + std::to_string(current_.kills) +
             " kills, " + std::to_string(current_.headShots) + " head shots, " +
             std::to_string(static_cast<int>(current_.seconds)) + " s" +
             (current_.protectedHit ? ", " + std::to_string(current_.protectedHit) + " protected hit" : "") +
             (settings_.memoryMb ? ", memory " + std::to_string(static_cast<int>(settings_.memoryMb())) + " MB" : ""));
}

void MissionRunner::Finish() {
  if (open_ && !closed_) Close("unfinished");
  open_ = false;
}

void MissionRunner::EndFrame() {
  static const int kBookScope = Profiler::Id("bot");
  ProfileScope scope(kBookScope);
  sceneSeconds_ += Time::deltaTime;
  if (done()) {
    graceSeconds_ += Time::unscaledDeltaTime;
    if (graceSeconds_ > kGraceSeconds) Application::Quit();
  }
  const MissionState state = MissionState::Read();
  if (!state.level) return;
  if (!open_) {
    if (done()) return;  // the run is over; this scene only waits for the stop
    open_ = true;
    current_ = MissionRecord{};
  }
  // Copied from the store when the controller starts; advanced again when the mission completes.
  if (current_.mission == 0) current_.mission = state.mission;
  if (state.scores && !closed_) {
    // The score holder counts a kill by a head shot under head shots only.
    current_.headShots = state.headshootCount;
    current_.kills = state.killCount + current_.headShots;
  }
  if (closed_) {
    // The reward is paid a few seconds into the complete panel.
    if (!records_.empty() && records_.back().result == "completed")
      if (const MissionComplete* reward = state.reward) {
        records_.back().gold = reward->AllGold;
        records_.back().cash = reward->AllXP;
      }
    return;
  }
  if (state.completePanel) Close("completed");
  else if (state.failedPanel) Close("failed");
  else if (sceneSeconds_ >= settings_.timeoutSeconds) {
    Close("unfinished");
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
  }
}

}  // namespace sl::game
