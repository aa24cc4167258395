#pragma once
// The mission-complete panel: pops in, fills the mission bar (seven mission marks) and the
// level-progress bar, gives and saves the mission's reward (2 to 5 gold and the mission's score
// as cash) once the level bar reaches 1.0, counts the numbers up, and on claim advances the
// saved mission (levelling up after mission 7) and reloads the game scene.
//
// Bar arrays are indexed by mark: index k belongs to mission k + 1 (0 to 6, and 7 for mission 8).
// A missing element or reference is skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class AudioSource;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace sl

namespace sl::game {

class MissionComplete : public Component {
  SL_OBJECT(MissionComplete, Component)

 public:
  int AllGold = 0;                                     // gold given for this mission
  int AllXP = 0;                                       // score of this mission, given as cash
  std::vector<ObjectRef<AudioSource>> MissionCompleteAudio;  // 0: panel, 1 to 3: the count-ups
  ObjectRef<Slider> MissionSlider;                     // mission bar
  std::string NextMissionTexture;                      // sprite of a mark that is done
  std::vector<float> nextmissionEnable;                // per mark: bar value at which it turns done
  std::vector<ObjectRef<Image>> MissionCount;          // the mission marks
  std::vector<float> BarCount;                         // per mark: bar value once that mission is done
  bool valueStop = false;                              // this mission's mark has turned done
  float speed = 1.0f;                                  // fill speed of both bars [Units: bar units / s]
  ObjectRef<Slider> LevelSlider;                       // level-progress bar
  std::vector<float> LevelBarCount;                    // per mark: level bar value after that mission
  ObjectRef<Text> LevelCountText;                      // level points, "200/1400"
  ObjectRef<Text> LevelText;                           // level number
  int LevelStaticCount = 0;                            // missions of this level before this one
  bool LevelComplete = false;                          // the level bar has started to fill
  bool ScoreFalse = false;                             // currentScore has been computed
  ObjectRef<Text> GoldText;                            // counted-up gold
  ObjectRef<Text> XPText;                              // counted-up cash
  ObjectRef<Text> ChestText;                           // not used by code
  ObjectRef<Text> figuresText;                         // the mission's kills, head shots, accuracy and time
  ObjectRef<GameObject> Chest;                         // not used by code
  int firstScore = 0;                                  // level points before this mission
  int currentScore = 0;                                // level points after this mission
  float howManySecondsToComplete = 0.01f;              // not used by code
  float animationTime = 1.0f;                          // not used by code
  float desiredNumber = 0.0f, initialNumber = 0.0f, currentNumber = 0.0f;  // not used by code
  ObjectRef<RectTransform> rewardPanel;                // the body that pops in
  bool Tesing = false;                                 // popped in; the mission bar may fill
  int MissionTesting = 0;                              // debug: mission number to save
  bool MissionTestingbool = false;                     // debug: save MissionTesting on the next frame
  bool ScoreCheck = false;                             // the reward has been given

  void Start() override;
  void Update() override;

  // Pop-in: panel sound, then the body scales from 5 to 1 over 0.3 s.
  void TesingCheck();
  // Gives the reward once: RewardCheckStatic, then the count-up.
  void ScoreCount();
  // Draws the gold, computes the cash and saves both at once.
  void RewardCheckStatic();
  // Starts the count-up of level points, gold and cash.
  void RewardCheck();
  // Advances the saved mission (or levels up) and reloads the scene; once per panel.
  void Claim();

  // The figures line: "Kills 5 · Head shots 2 · Accuracy 71% · Time 01:23" (accuracy: the
  // share of shots that struck a hit zone; 0 % without shots).
  static std::string FiguresText(int kills, int headShots, int shots, int hits, float seconds);

 private:
  Coroutine CountUpSequence();
  // A 1.5 s count from `from` to `to` into text: the integer part, then suffix.
  void CountUp(float from, float to, ObjectRef<Text> text, std::string suffix);
  void PlayAudio(size_t index);
  // Fills the figures line from the mission just played.
  void ShowFigures();
  bool claimed_ = false;
};

}  // namespace sl::game
