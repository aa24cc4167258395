#pragma once
// The first-start reward: on a player's very first start the reward panel shows once, and its
// claim adds kGold gold and kCash cash. The first-start flag ("FIRSTTIMEOPENINGReward", missing
// reads 1) is cleared by the claim, so a run that ends between the panel and the claim shows
// the panel again next time. Sits on the briefing, so the panel opens with it.
#include "engine/core/Component.h"

namespace sl::game {

class PurchasePanel : public Component {
  SL_OBJECT(PurchasePanel, Component)

 public:
  static constexpr int kGold = 20;    // [Units: gold]
  static constexpr int kCash = 1000;  // [Units: cash]

  ObjectRef<GameObject> FirstReward;  // the reward panel

  void Awake() override;

  // The reward panel's claim: pays once, and only while the reward is on offer.
  void clam();

  // The reward is still to be claimed.
  static bool FirstTime();
  static void SetFirstTime(bool first);

 private:
  bool offered_ = false;  // the panel showed in this scene and was not claimed yet
};

}  // namespace sl::game
