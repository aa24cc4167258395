#pragma once
// The game scene's score values per event and the mission's counters, read by the reward.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace sl::game {

class GameManager_Korvid : public Component {
  SL_OBJECT(GameManager_Korvid, Component)

 public:
  static inline GameManager_Korvid* instance = nullptr;

  int KillScore = 0, HeadShootScore = 0, BarelScore = 0, CarScore = 0;
  int BossScore = 0, TimeScore = 0;  // declared, not used
  int KillReward = 0, BossReward = 0, HeadShootReward = 0, BarelReward = 0, CarReward = 0, TimeReward = 0;
  int KillCount = 0;
  int HeadshootCount = 0;
  int BarelCount = 0;
  int CarCount = 0;
  ObjectRef<Transform> SelectedPlayer;  // the player template to instantiate
  ObjectRef<GameObject> gamePlay;

  static bool Sound();
  static void SetSound(bool on);
  static bool Vibration();
  static void SetVibration(bool on);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace sl::game
