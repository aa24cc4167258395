/*
 * Opens a reward panel once per player and pays its claim, gated by two states. The saved flag
 * read in Awake decides whether the panel opens, and the in-memory offered_ set there is what clam
 * checks before it pays.
 */
#include "game/shop/PurchasePanel.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/shop/ShopLinks.h"

namespace sl::game {

namespace {
constexpr const char* kFirstKey = "FIRSTTIMEOPENINGReward";
constexpr int kFirst = 1;
}  // namespace

void PurchasePanel::Reflect(TypeBuilder<PurchasePanel>& t) {
  t.Field("FirstReward", &PurchasePanel::FirstReward).Method("clam", &PurchasePanel::clam);
}

bool PurchasePanel::FirstTime() { return PlayerPrefs::GetInt(kFirstKey, kFirst) == kFirst; }
void PurchasePanel::SetFirstTime(bool first) { PlayerPrefs::SetInt(kFirstKey, first ? kFirst : 0); }

void PurchasePanel::Awake() {
  if (!FirstTime()) {
    Debug::Log("NOT First Time Opening");
    return;
  }
  offered_ = true;
  if (GameObject* panel = FirstReward.get()) panel->SetActive(true);
  Debug::Log("First Time Opening");
}

void PurchasePanel::clam() {
  if (!offered_) return;
  // Cleared before the payout, so a second call in the same scene returns at the check above.
  offered_ = false;
  PlayerData::AddGold(kGold);
  PlayerData::AddCash(kCash);
  // Saved at the claim rather than in Awake, so merely seeing the panel does not use up the offer.
  SetFirstTime(false);
  ShopLinks::RedrawBalances();
}

}  // namespace sl::game
