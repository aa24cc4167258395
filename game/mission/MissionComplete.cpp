/*
 * Runs the panel after a won mission: it shows the play figures, fills a mission bar and then a
 * level bar, pays gold and cash, and on Claim moves the saved mission on and reloads the scene.
 * Start fixes the zero-based mission slot that indexes the per-mission lists. TesingCheck later
 * sets Tesing, which lets Update fill the mission bar; valueStop then hands over to the level bar,
 * and a full level bar calls ScoreCount. Claim calls ScoreCount too, and ScoreCheck keeps the
 * reward to one payment.
 */
#include "game/mission/MissionComplete.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/GameManager.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/progress/PlayerData.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/scenes/LoadingScreen.h"
#include "game/weapon/PlayerShooting.h"

namespace sl::game {

namespace {
// The element at i, or nullptr past the end.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  // A negative index gives nullptr as well; Start relies on this in mission 1, where it asks for
  // element -1.
  return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void MissionComplete::Reflect(TypeBuilder<MissionComplete>& t) {
  t.Field("AllGold", &MissionComplete::AllGold);
  t.Field("AllXP", &MissionComplete::AllXP);
  t.Field("MissionCompleteAudio", &MissionComplete::MissionCompleteAudio);
  t.Field("MissionSlider", &MissionComplete::MissionSlider);
  t.Field("NextMissionTexture", &MissionComplete::NextMissionTexture);
  t.Field("nextmissionEnable", &MissionComplete::nextmissionEnable);
  t.Field("MissionCount", &MissionComplete::MissionCount);
  t.Field("BarCount", &MissionComplete::BarCount);
  t.Field("valueStop", &MissionComplete::valueStop);
  t.Field("speed", &MissionComplete::speed);
  t.Field("LevelSlider", &MissionComplete::LevelSlider);
  t.Field("LevelBarCount", &MissionComplete::LevelBarCount);
  t.Field("LevelCountText", &MissionComplete::LevelCountText);
  t.Field("LevelText", &MissionComplete::LevelText);
  t.Field("LevelStaticCount", &MissionComplete::LevelStaticCount);
  t.Field("LevelComplete", &MissionComplete::LevelComplete);
  t.Field("ScoreFalse", &MissionComplete::ScoreFalse);
  t.Field("GoldText", &MissionComplete::GoldText);
  t.Field("XPText", &MissionComplete::XPText);
  t.Field("ChestText", &MissionComplete::ChestText);
  t.Field("figuresText", &MissionComplete::figuresText);
  t.Field("Chest", &MissionComplete::Chest);
  t.Field("firstScore", &MissionComplete::firstScore);
  t.Field("currentScore", &MissionComplete::currentScore);
  t.Field("howManySecondsToComplete", &MissionComplete::howManySecondsToComplete);
  t.Field("animationTime", &MissionComplete::animationTime);
  t.Field("desiredNumber", &MissionComplete::desiredNumber);
  t.Field("initialNumber", &MissionComplete::initialNumber);
  t.Field("currentNumber", &MissionComplete::currentNumber);
  t.Field("rewardPanel", &MissionComplete::rewardPanel);
  t.Field("Tesing", &MissionComplete::Tesing);
  t.Field("MissionTesting", &MissionComplete::MissionTesting);
  t.Field("MissionTestingbool", &MissionComplete::MissionTestingbool);
  t.Field("ScoreCheck", &MissionComplete::ScoreCheck);
  // Start passes this name to Invoke as a string, so a rename has to change both.
  t.Method("TesingCheck", &MissionComplete::TesingCheck);
  t.Method("ScoreCount", &MissionComplete::ScoreCount);
  t.Method("RewardCheckStatic", &MissionComplete::RewardCheckStatic);
  t.Method("RewardCheck", &MissionComplete::RewardCheck);
  t.Method("Claim", &MissionComplete::Claim);
}

std::string MissionComplete::FiguresText(int kills, int headShots, int shots, int hits, float seconds) {
  // No shots gives 0 instead of a division by zero. 100.0 forces floating-point division: 7 hits
  // from 9 shots is 77.8, shown as 78.
  const int accuracy = shots > 0 ? static_cast<int>(std::lround(100.0 * hits / shots)) : 0;
  return "Kills " + Str(kills) + " \u00b7 Head shots " + Str(headShots) + " \u00b7 Accuracy " + Str(accuracy) +
         "% \u00b7 Time " + LevelController_Korvid::ClockText(seconds);
}

void MissionComplete::ShowFigures() {
  Text* text = figuresText.get();
  if (!text) return;
  const LevelController_Korvid* level = LevelController_Korvid::instance.get();
  const InGame* director = InGame::instance.get();
  // Kills are the starting total less the director's current count, so 12 and 3 give 9; the clamp
  // keeps a count above the total from showing as negative.
  const int kills = level && director ? std::max(0, level->EnemyStatic - director->AllSpawnEnemyCount) : 0;
  const GameManager_Korvid* counters = GameManager_Korvid::instance;
  const PlayerShooting* shots = PlayerShooting::instance.get();
  text->SetText(FiguresText(kills, counters ? counters->HeadshootCount : 0, shots ? shots->shotsFired : 0,
                            shots ? shots->shotsOnTarget : 0, level ? level->PlaySeconds() : 0.0f));
}

void MissionComplete::Start() {
  // The saved mission is still the one just played.
  Invoke("TesingCheck", 1.5f);
  ShowFigures();
  // Mission 3 gives slot 2. The value is kept because Claim changes the saved mission while this
  // panel still uses the slot.
  LevelStaticCount = GameManager::MissionCount() - 1;
  if (LevelText) LevelText->SetText(Str(PlayerData::Level()));
  if (LevelSlider) {
    // The level bar resumes from the previous mission's target, or from zero in the first mission.
    const float* start = At(LevelBarCount, LevelStaticCount - 1);
    LevelSlider->SetValue(LevelStaticCount == 0 || !start ? 0.0f : *start);
  }
  const float levelCount = PlayerData::LevelCount();
  // Each mission is worth a seventh of the level's points: with 700 points, mission 3 opens at
  // 200/700 and Update later works out 300 as the end value.
  const float p = levelCount / 7.0f * static_cast<float>(LevelStaticCount);
  if (LevelCountText) LevelCountText->SetText(Str(p) + "/" + Str(levelCount));
  firstScore = static_cast<int>(p);
  // Marks the missions already done and leaves the slider at the last one's value, which is where
  // Update goes on filling. The k <= 6 limit stops at seven marks.
  for (int k = 0; k < LevelStaticCount && k <= 6; ++k) {
    if (const float* bar = At(BarCount, k); bar && MissionSlider) MissionSlider->SetValue(*bar);
    if (const ObjectRef<Image>* mark = At(MissionCount, k); mark && *mark) (*mark)->sprite = NextMissionTexture;
  }
}

void MissionComplete::TesingCheck() {
  PlayAudio(0);
  Tesing = true;
  // The tween holds its own reference and tests it at each step, so the panel may be missing or go
  // away in mid-animation.
  ObjectRef<RectTransform> panel = rewardPanel;
  Tween::Value(*this, 5.0f, 1.0f, 0.3f, [panel](float v) {
    if (panel) panel->transform()->SetLocalScale(Vector3(v, v, 1.0f));
  });
}

void MissionComplete::Update() {
  // A one-shot switch: it clears itself after writing the test mission to the saved progress.
  if (MissionTestingbool) {
    GameManager::SetMissionCount(MissionTesting);
    MissionTestingbool = false;
  }
  const float step = speed * Time::deltaTime;
  const float* bar = At(BarCount, LevelStaticCount);
  // The bar list gives the stopping value for this slot. The last step can overshoot it slightly,
  // since the test comes before the addition.
  if (Tesing && MissionSlider && bar && MissionSlider->value() < *bar) {
    MissionSlider->SetValue(MissionSlider->value() + step);
    const float* enable = At(nextmissionEnable, LevelStaticCount);
    // Passing this threshold marks the mission and starts the level bar, once. It has to lie
    // within what the mission bar can reach, or the level bar does not start.
    if (enable && MissionSlider->value() >= *enable && !valueStop) {
      if (const ObjectRef<Image>* mark = At(MissionCount, LevelStaticCount); mark && *mark)
        (*mark)->sprite = NextMissionTexture;
      valueStop = true;
    }
  }
  const float* levelBar = At(LevelBarCount, LevelStaticCount);
  if (valueStop && LevelSlider && levelBar && LevelSlider->value() < *levelBar) {
    LevelSlider->SetValue(LevelSlider->value() + step);
    if (!ScoreFalse) {
      const float perMission = PlayerData::LevelCount() / 7.0f;
      currentScore = static_cast<int>(perMission + perMission * static_cast<float>(LevelStaticCount));
      ScoreFalse = true;
    }
    // Reached on several frames perhaps, but ScoreCount pays once. If this slot's target stops
    // short of 1, payment waits for Claim.
    if (LevelSlider->value() >= 1.0f) ScoreCount();
    if (LevelSlider->value() >= 0.98f && LevelText) LevelText->SetText(Str(PlayerData::Level()));
    // Set from the level bar's first step, not when it is full; Claim reads it to decide whether
    // mission 7 closes the level.
    LevelComplete = true;
  }
}

void MissionComplete::ScoreCount() {
  if (ScoreCheck) return;
  // The amounts must be set first, because the count-up started by RewardCheck reads AllGold and
  // AllXP.
  RewardCheckStatic();
  RewardCheck();
  ScoreCheck = true;
}

void MissionComplete::RewardCheckStatic() {
  AllGold = Random::Range(2, 6);
  AllXP = 0;
  if (GameManager_Korvid* gm = GameManager_Korvid::instance) {
    // Wrapping 32-bit arithmetic, as the score values are ints.
    auto mul = [](int a, int b) { return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b)); };
    // Products and sum are both taken as unsigned, since signed overflow is undefined in C++. For
    // example, 5 kills at 10 and 2 barrels at 20 give 90.
    AllXP = static_cast<int>(static_cast<unsigned>(mul(gm->KillScore, gm->KillCount)) +
                             static_cast<unsigned>(mul(gm->BarelScore, gm->BarelCount)) +
                             static_cast<unsigned>(mul(gm->HeadShootScore, gm->HeadshootCount)) +
                             static_cast<unsigned>(mul(gm->CarScore, gm->CarCount)));
  }
  // Credited at once, before the numbers count up, because Claim starts a scene load straight
  // after paying. AllXP goes to the cash balance.
  PlayerData::AddGold(AllGold);
  PlayerData::AddCash(AllXP);
}

void MissionComplete::RewardCheck() { StartCoroutine(CountUpSequence()); }

// Each wait matches the 1.5 s length of a CountUp, so the three counts follow one another: level
// points from 0.1 s, gold from 1.6 s, cash from 3.1 s.
Coroutine MissionComplete::CountUpSequence() {
  co_await WaitForSeconds(0.1f);
  PlayAudio(1);
  CountUp(static_cast<float>(firstScore), static_cast<float>(currentScore), LevelCountText,
          "/" + Str(PlayerData::LevelCount()));
  co_await WaitForSeconds(1.5f);
  PlayAudio(2);
  CountUp(0.0f, static_cast<float>(AllGold), GoldText, "");
  co_await WaitForSeconds(1.5f);
  PlayAudio(3);
  CountUp(0.0f, static_cast<float>(AllXP), XPText, "");
}

void MissionComplete::CountUp(float from, float to, ObjectRef<Text> text, std::string suffix) {
  // The text reference and suffix are captured by value because the tween outlives this call.
  // Values are cut to whole numbers, so 2.9 shows as 2.
  Tween::Value(*this, from, to, 1.5f, [text, suffix = std::move(suffix)](float v) {
    if (text) text->SetText(Str(static_cast<int>(v)) + suffix);
    Debug::Log("Elapsed Time: " + Str(Time::time));
  });
}

void MissionComplete::PlayAudio(size_t index) {
  // Slot 0 is the panel's entrance, 1 the level points, 2 the gold and 3 the cash; a missing or
  // empty slot is silent.
  if (index < MissionCompleteAudio.size() && MissionCompleteAudio[index]) MissionCompleteAudio[index]->Play();
}

void MissionComplete::Claim() {
  // One claim per panel: a second press before the reload would skip a mission.
  if (claimed_) return;
  claimed_ = true;
  // The reward is the player's even when the claim comes before the level bar has filled.
  ScoreCount();
  const int mission = GameManager::MissionCount();
  // Mission 8 is only reached by a claim in mission 7 before its level bar filled; it closes
  // the level too, so the saved mission never goes past 8.
  if ((mission == 7 && LevelComplete) || mission >= 8) {
    // Closing a level doubles the points the next one needs, so 700 becomes 1400, and starts again
    // at mission 1.
    PlayerData::SetLevelCount(2.0f * PlayerData::LevelCount());
    PlayerData::SetLevel(PlayerData::Level() + 1);
    GameManager::SetMissionCount(1);
  } else {
    GameManager::SetMissionCount(mission + 1);
  }
  // The same scene is loaded again; the mission number saved above is what makes it the next
  // mission, so it must be written before the load.
  const std::string scene = SceneManager::GetActiveScene().name();
  if (LoadingScreen* screen = LoadingScreen::Instance) {
    screen->Show(SceneManager::LoadSceneAsync(scene));
  } else {
    SceneManager::LoadScene(scene);
  }
  // Read after the update above, so a claim that closes a level reports the new level.
  Firebase_Analytics::SelectContent("Level", "Level " + Str(PlayerData::Level()));
}

}  // namespace sl::game
