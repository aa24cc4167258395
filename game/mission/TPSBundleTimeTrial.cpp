/*
 * Measures a run by polling: each Update recounts the enemies, refreshes the running time and
 * stops the timer when none is left. OnEnable only sets pendingStart_, and the first Update after
 * it runs StartStep, which gathers the enemies and resets the run's state. EndTimer compares the
 * finished time with the records and saves it where it is better, while StopWithoutRecord ends a
 * run without touching them. LateUpdate copies the results into the text fields.
 */
#include "game/mission/TPSBundleTimeTrial.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/TargetScript.h"

namespace sl::game {

void TPSBundleTimeTrial::Reflect(TypeBuilder<TPSBundleTimeTrial>& t) {
  t.Field("enemiesInfo", &TPSBundleTimeTrial::enemiesInfo)
      .Field("currentInfo", &TPSBundleTimeTrial::currentInfo)
      .Field("bestInfo", &TPSBundleTimeTrial::bestInfo)
      .Field("perfectInfo", &TPSBundleTimeTrial::perfectInfo)
      .Field("allEnemies", &TPSBundleTimeTrial::allEnemies)
      .Field("enemies", &TPSBundleTimeTrial::enemies)
      .Field("isValidPerfectTime", &TPSBundleTimeTrial::isValidPerfectTime)
      .Field("bestTime", &TPSBundleTimeTrial::bestTime)
      .Field("perfectTime", &TPSBundleTimeTrial::perfectTime)
      .Field("totalTime", &TPSBundleTimeTrial::totalTime)
      .Field("startTime", &TPSBundleTimeTrial::startTime)
      .Field("bestTimeLabel", &TPSBundleTimeTrial::bestTimeLabel)
      .Field("perfectTimeLabel", &TPSBundleTimeTrial::perfectTimeLabel)
      .Field("currentTimeLabel", &TPSBundleTimeTrial::currentTimeLabel)
      .Field("isTimerRunning", &TPSBundleTimeTrial::isTimerRunning)
      .Field("player", &TPSBundleTimeTrial::player)
      .Method("StartTimer", &TPSBundleTimeTrial::StartTimer)
      .Method("EndTimer", &TPSBundleTimeTrial::EndTimer);
}

std::string TPSBundleTimeTrial::Label(float seconds) { return Format("{0:F2}", seconds); }

// The records show before the first run.
void TPSBundleTimeTrial::Awake() {
  LoadRecords();
  if (Text* t = bestInfo.get()) t->text = bestTimeLabel;
  if (Text* t = perfectInfo.get()) t->text = perfectTimeLabel;
}

void TPSBundleTimeTrial::OnEnable() { pendingStart_ = true; }

void TPSBundleTimeTrial::LoadRecords() {
  // Without a saved key only the label is set; bestTime keeps its value, 0 from construction,
  // which EndTimer takes as no record.
  if (PlayerPrefs::HasKey(kBestKey)) {
    bestTime = PlayerPrefs::GetFloat(kBestKey, 0.0f);
    bestTimeLabel = Label(bestTime);
  } else {
    bestTimeLabel = kNoRecord;
  }
  if (PlayerPrefs::HasKey(kPerfectKey)) {
    perfectTime = PlayerPrefs::GetFloat(kPerfectKey, 0.0f);
    perfectTimeLabel = Label(perfectTime);
  } else {
    perfectTimeLabel = kNoRecord;
  }
}

void TPSBundleTimeTrial::StartStep() {
  player = GameObject::FindWithTag("Player");
  allEnemies.clear();
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy"))
    if (go->GetComponent<HealthManager>()) allEnemies.emplace_back(go);
  for (TargetScript* target : FindObjectsOfType<TargetScript>()) {
    target->Revive();
    allEnemies.emplace_back(target->gameObject());
  }
  // cleared_ runs parallel to allEnemies, index for index, so it is sized only once the list is
  // complete.
  cleared_.assign(allEnemies.size(), false);
  isValidPerfectTime = true;
  LoadRecords();
  isTimerRunning = true;
  currentTimeLabel = Label(0.0f);
  startTime = Time::time;
  // Remembered from the start, because a count of 0 later on cannot tell a cleared scene from one
  // that was empty.
  nothingToClear_ = allEnemies.empty();
}

int TPSBundleTimeTrial::CountEnemies() {
  int standing = 0;
  for (size_t i = 0; i < allEnemies.size(); ++i) {
    GameObject* go = allEnemies[i].get();
    if (!go || !go->activeInHierarchy()) continue;
    if (TargetScript* target = go->GetComponent<TargetScript>()) {
      // The flag outlives the target's own state: with three targets, one hit leaves 2, and it
      // stays 2 when that target's isHit goes back to false.
      if (target->dead || target->isHit) cleared_[i] = true;
      if (!cleared_[i]) ++standing;
    } else if (HealthManager* health = go->GetComponent<HealthManager>(); health && !health->dead) {
      ++standing;
    }
  }
  return standing;
}

void TPSBundleTimeTrial::Update() {
  if (pendingStart_) {
    pendingStart_ = false;
    StartStep();
  }
  enemies = CountEnemies();
  if (isTimerRunning) currentTimeLabel = Label(Time::time - startTime);
  if (enemies == 0 && isTimerRunning) {
    if (nothingToClear_) StopWithoutRecord();
    else EndTimer();
  }
  GameObject* p = player.get();
  SimplePlayerHealth* health = p ? p->GetComponent<SimplePlayerHealth>() : nullptr;
  // Once false it stays false until the next StartStep, so healing back to full does not restore a
  // perfect run. A missing player or health component also makes it false.
  isValidPerfectTime = isValidPerfectTime && health && health->IsFullLife();
}

void TPSBundleTimeTrial::StartTimer() {
  // Makes Update finish this run through EndTimer even if the last StartStep found no enemies. The
  // enemy list and isValidPerfectTime carry over from that step.
  nothingToClear_ = false;
  isTimerRunning = true;
  startTime = Time::time;
}

// A run with nothing to clear is no run: 0 stays the mark of no record.
void TPSBundleTimeTrial::StopWithoutRecord() {
  isTimerRunning = false;
  totalTime = Time::time - startTime;
  startTime = 0.0f;
}

void TPSBundleTimeTrial::EndTimer() {
  // StopWithoutRecord resets startTime to 0, so a second call would take the whole game time as
  // the run's length.
  if (!isTimerRunning) return;
  StopWithoutRecord();
  if (totalTime <= 0.0f) return;
  // With a best of 12.33, a run of 11.80 replaces it and one of 12.50 does not; a best of 0 lets
  // the first run in.
  if (bestTime == 0.0f || (bestTime > 0.0f && bestTime > totalTime)) {
    bestTime = totalTime;
    bestTimeLabel = Label(bestTime);
    currentTimeLabel = Label(totalTime);
    PlayerPrefs::SetFloat(kBestKey, bestTime);
  }
  // Judged apart from bestTime: a slower run without damage can still set perfectTime.
  if (isValidPerfectTime && (perfectTime == 0.0f || (perfectTime > 0.0f && perfectTime > totalTime))) {
    perfectTime = totalTime;
    perfectTimeLabel = Label(perfectTime);
    currentTimeLabel = Label(totalTime);
    PlayerPrefs::SetFloat(kPerfectKey, perfectTime);
  }
}

void TPSBundleTimeTrial::LateUpdate() {
  if (Text* t = enemiesInfo.get()) t->text = kEnemiesLeft + Str(enemies);
  if (Text* t = currentInfo.get()) t->text = currentTimeLabel;
  if (Text* t = bestInfo.get()) t->text = bestTimeLabel;
  if (Text* t = perfectInfo.get()) t->text = perfectTimeLabel;
}

}  // namespace sl::game
