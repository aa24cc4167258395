/*
 * Sells and equips badges, and keeps the rows and the two badge holders in step with the saved
 * store. Setup is the single full redraw: it reads ownership and the equipped id from ShopStore,
 * so Buy and Eguip write to the store first and then call it. Row clicks arrive through
 * BadgeButton as Tap, Buy or Eguip, with the badge's id. Preview changes only the shop's own
 * holder, while Eguipped changes the player's. Scene data that does not fit the table is reported
 * once and skipped.
 */
#include "game/shop/BadgeShop.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/PlayerData.h"
#include "game/shop/BadgeButton.h"
#include "game/shop/ShopLinks.h"
#include "game/shop/ShopStore.h"
#include "game/shop/SlideNumbger.h"
#include "game/shop/StoreBadge.h"

namespace sl::game {

namespace {

void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// An unassigned button turns into a null object, which the overload above ignores.
void Show(const ObjectRef<Button>& b, bool on) { Show(b ? b->gameObject() : nullptr, on); }

void SetText(const ObjectRef<Text>& t, const std::string& s) {
  if (Text* text = t.get()) text->text = s;
}

}  // namespace

void BadgeShop::Reflect(TypeBuilder<BadgeShop>& t) {
  t.Field("_StoreBadge", &BadgeShop::_StoreBadge)
      .Field("_StoreBadgePlayer", &BadgeShop::_StoreBadgePlayer)
      .Field("MainIcon", &BadgeShop::MainIcon)
      .Field("_BadgeList", &BadgeShop::_BadgeList)
      .Field("_BadgeButton", &BadgeShop::_BadgeButton)
      .Field("PurchaseFailedPanel", &BadgeShop::PurchaseFailedPanel)
      .Field("PurchaseSucces", &BadgeShop::PurchaseSucces)
      .Field("_audioSource", &BadgeShop::_audioSource)
      .Field("ButtonSound", &BadgeShop::ButtonSound)
      .Field("SuccesSound", &BadgeShop::SuccesSound)
      .Field("FailedSound", &BadgeShop::FailedSound)
      .Field("EquipSound", &BadgeShop::EquipSound)
      .Field("CheckBuy", &BadgeShop::CheckBuy)
      .Field("PreviewName", &BadgeShop::PreviewName)
      .Field("PurchasedName", &BadgeShop::PurchasedName)
      .Field("GoldNumber", &BadgeShop::GoldNumber)
      .Method("Setup", &BadgeShop::Setup)
      .Method("preview", &BadgeShop::preview)
      .Method("Eguipped", &BadgeShop::Eguipped);
}

// Null for an id outside the table; callers use this as their validity check. The pointer leads
// into _BadgeList and holds only while that list is unchanged.
const BadgeList* BadgeShop::Badge(int id) const {
  return id >= 0 && id < static_cast<int>(_BadgeList.size()) ? &_BadgeList[static_cast<size_t>(id)] : nullptr;
}

int BadgeShop::EquippedId() {
  const int saved = ShopStore::EquippedBadge();
  // Values from kNoBadge upwards mean that nothing is equipped, so they give -1 without a warning;
  // only a smaller id that the table lacks is reported below.
  if (saved >= ShopStore::kNoBadge) return -1;
  if (Badge(saved)) return saved;
  WarnOnce(warnedEquipped_, "BadgeShop on " + gameObject()->name() + ": the saved badge " + Str(saved) +
                                " is not in the table of " + Str(static_cast<int>(_BadgeList.size())) +
                                " badges; no badge is shown");
  return -1;
}

// Only reports: callers go on with whatever holder they have. The flag comes from the caller, so
// the preview and the player's holder each get their own single warning.
void BadgeShop::CheckHolder(const StoreBadge* holder, bool& warned, const char* which) {
  if (!holder)
    WarnOnce(warned, "BadgeShop on " + gameObject()->name() + ": no " + which + " badge holder; its badges are skipped");
  else if (holder->itemCount() < static_cast<int>(_BadgeList.size()))
    WarnOnce(warned, "BadgeShop on " + gameObject()->name() + ": the " + which + " badge holder on " +
                         holder->gameObject()->name() + " has " + Str(holder->itemCount()) + " badges for " +
                         Str(static_cast<int>(_BadgeList.size())) + " in the table; the others are skipped");
}

void BadgeShop::Setup() {
  CheckHolder(_StoreBadge.get(), warnedPreview_, "preview");
  if (StoreBadge* holder = _StoreBadge.get()) holder->HideAll();
  // Everything is hidden first, so the passes below only need to switch on what applies and no
  // button from an earlier state stays visible.
  for (const auto& ref : _BadgeButton)
    if (BadgeButton* row = ref.get()) {
      Show(row->Buy, false);
      Show(row->Eguip, false);
      Show(row->Eguipped, false);
      Show(row->PricePanel.get(), false);
    }
  const int equipped = EquippedId();
  if (_BadgeButton.size() > _BadgeList.size())
    WarnOnce(warnedRows_, "BadgeShop on " + gameObject()->name() + ": " + Str(static_cast<int>(_BadgeButton.size())) +
                              " rows but " + Str(static_cast<int>(_BadgeList.size())) +
                              " badges; the rows without a badge stay empty");
  for (int i = 0; i < static_cast<int>(_BadgeButton.size()); ++i) {
    BadgeButton* row = _BadgeButton[static_cast<size_t>(i)].get();
    const BadgeList* r = Badge(i);
    // Row i shows badge i; an empty slot or a row beyond the end of the table stays hidden.
    if (!row || !r) continue;
    // The row reports the record's ID when clicked, while ownership below is looked up by
    // position, so the two must be equal in the table.
    row->ID = r->ID;
    SetText(row->Name, r->Name);
    SetText(row->PriceText, Str(r->Price));
    if (Image* icon = row->MainIcon.get()) icon->sprite = r->Icon;
    row->_BadgeShop = this;
    if (ShopStore::BadgeOwned(i)) {
      // The equipped badge gets no equip button; its mark is switched on after the loop.
      if (i != equipped) Show(row->Eguip, true);
    } else {
      Show(row->Buy, true);
      Show(row->PricePanel.get(), true);
    }
  }
  // With nothing equipped there is no row to mark and no badge to put on either holder.
  if (equipped < 0) return;
  // The table may be longer than the list of rows, so the equipped badge can lack a row and still
  // be shown on the holders.
  if (equipped < static_cast<int>(_BadgeButton.size()))
    if (BadgeButton* row = _BadgeButton[static_cast<size_t>(equipped)].get()) Show(row->Eguipped, true);
  preview(equipped);
  Eguipped(equipped);
}

void BadgeShop::preview(int id) {
  const BadgeList* r = Badge(id);
  // An unknown id leaves the current name and model in place.
  if (!r) return;
  SetText(PreviewName, r->Name);
  if (StoreBadge* holder = _StoreBadge.get()) holder->ShowOnly(id);
}

void BadgeShop::Eguipped(int id) {
  // Checked here and not in Setup, so a missing player's holder is reported only once a badge is
  // to be put on it.
  CheckHolder(_StoreBadgePlayer.get(), warnedPlayer_, "player's");
  if (StoreBadge* holder = _StoreBadgePlayer.get()) holder->ShowOnly(id);
}

void BadgeShop::Tap(int id) {
  preview(id);
  Play(ButtonSound);
}

void BadgeShop::Buy(int id) {
  const BadgeList* r = Badge(id);
  if (!r) return;
  const int price = r->Price;
  // A balance equal to the price is enough. A refusal returns before anything is written, so the
  // store and the rows stay as they were.
  if (PlayerData::Gold() < price) {
    Show(PurchaseFailedPanel.get(), true);
    Play(FailedSound);
    return;
  }
  // The status first, then the gold: both land in this frame's one store commit.
  ShopStore::SetBadgeOwned(id);
  PlayerData::SetGold(PlayerData::Gold() - price);
  // The counter gets the change, not the new total: with 50 gold and a price of 30 the store holds
  // 20 and the counter rolls by -30.
  if (SlideNumbger* roll = GoldNumber.get()) roll->AddToNumber(static_cast<float>(-price));
  SetText(PurchasedName, r->Name);
  // Redraws after the ownership is saved, so the bought row swaps its price and buy button for the
  // equip button. Buying does not equip.
  Setup();
  Show(PurchaseSucces.get(), true);
  Play(SuccesSound);
  Firebase_Analytics::SelectContent("BuyAkksesuar", "Badge " + Str(id));
  ShopLinks::RedrawBalances();
}

void BadgeShop::Eguip(int id) {
  if (!Badge(id)) return;
  // Must come before Setup, which reads the equipped id back from the store to move the mark and
  // update both holders.
  ShopStore::SetEquippedBadge(id);
  Setup();
  Play(EquipSound);
  Firebase_Analytics::SelectContent("EguippedAkksesuar", "Badge " + Str(id));
}

// The shop's sounds share one source, so its clip is replaced on each call; a missing source or
// clip means silence.
void BadgeShop::Play(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = _audioSource.get();
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

void BadgeShop::WarnOnce(bool& flag, const std::string& line) {
  // Setup runs again after each purchase and equip, so without the flag the same warning would
  // fill the log.
  if (flag) return;
  flag = true;
  Debug::LogWarning(line);
}

}  // namespace sl::game
