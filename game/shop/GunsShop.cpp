/*
 * Keeps the shop rows, the preview and the player's rifle in step with the saved store. Buy and
 * Eguip write the store and then call Setup, which redraws the rows, rebuilds RentList and ends by
 * passing the equipped rifle to preview and Eguipped. Code that changes ownership or the equipped
 * rifle elsewhere has to call Setup too before the change shows. Rifle ids are table positions and
 * are checked through Rifle before a record is used.
 */
#include "game/shop/GunsShop.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ai/CharacterEvent.h"
#include "game/ai/LookCordinat.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/PlayerData.h"
#include "game/shop/GunsButton.h"
#include "game/shop/ShopLinks.h"
#include "game/shop/ShopStore.h"
#include "game/shop/SlideNumbger.h"
#include "game/shop/StoreModel.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"

namespace sl::game {

namespace {

// Accepts null, so the overloads below and the row code can pass on an unset reference without
// checking it first.
void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void Show(const ObjectRef<Button>& b, bool on) { Show(b ? b->gameObject() : nullptr, on); }

void Show(const ObjectRef<Text>& t, bool on) { Show(t ? t->gameObject() : nullptr, on); }

void SetText(const ObjectRef<Text>& t, const std::string& s) {
  if (Text* text = t.get()) text->text = s;
}

// Gives Setup a blank row to start from. Setup only switches parts on, so a part left out here
// would stay visible from the refresh before.
void HideRow(game::GunsButton& row) {
  Show(row.Buy, false);
  Show(row.Eguip, false);
  Show(row.Rent, false);
  Show(row.Eguipped, false);
  Show(row.PricePanel.get(), false);
  Show(row.RentPanel.get(), false);
  Show(row.UnlockIcon.get(), false);
  Show(row.UnlockText, false);
}

}  // namespace

void GunsShop::Reflect(TypeBuilder<GunsShop>& t) {
  t.Field("StoreModel", &GunsShop::StoreModel)
      .Field("StoreModelPlayer", &GunsShop::StoreModelPlayer)
      .Field("_CharacterEvent", &GunsShop::_CharacterEvent)
      .Field("Damage", &GunsShop::Damage)
      .Field("Magazine", &GunsShop::Magazine)
      .Field("FireRate", &GunsShop::FireRate)
      .Field("ZoomInSpeed", &GunsShop::ZoomInSpeed)
      .Field("_GunList", &GunsShop::_GunList)
      .Field("GunsButton", &GunsShop::GunsButton)
      .Field("RentList", &GunsShop::RentList)
      .Field("PurchaseFailedPanel", &GunsShop::PurchaseFailedPanel)
      .Field("PurchaseSucces", &GunsShop::PurchaseSucces)
      .Field("_audioSource", &GunsShop::_audioSource)
      .Field("ButtonSound", &GunsShop::ButtonSound)
      .Field("SuccesSound", &GunsShop::SuccesSound)
      .Field("FailedSound", &GunsShop::FailedSound)
      .Field("EquipSound", &GunsShop::EquipSound)
      .Field("PreviewName", &GunsShop::PreviewName)
      .Field("PurchasedName", &GunsShop::PurchasedName)
      .Field("CashNumber", &GunsShop::CashNumber)
      .Method("Setup", &GunsShop::Setup)
      .Method("preview", &GunsShop::preview)
      .Method("Eguipped", &GunsShop::Eguipped)
      .Method("ChracterWeapon", &GunsShop::ChracterWeapon);
}

void GunsShop::Start() { ChracterWeapon(); }

const GunsList* GunsShop::Rifle(int id) const {
  // With 3 rifles in the table, ids 0 to 2 give a record; -1 and 3 give null.
  return id >= 0 && id < static_cast<int>(_GunList.size()) ? &_GunList[static_cast<size_t>(id)] : nullptr;
}

int GunsShop::EquippedId() {
  const int saved = ShopStore::EquippedWeapon();
  if (Rifle(saved)) return saved;
  WarnOnce(warnedEquipped_, "GunsShop on " + gameObject()->name() + ": the saved rifle " + Str(saved) +
                                " is not in the table of " + Str(static_cast<int>(_GunList.size())) +
                                " rifles; rifle 0 is used");
  // Returned for an empty table too, so the result still has to pass through Rifle before use.
  return 0;
}

void GunsShop::Setup() {
  // The list is emptied and refilled with copies of the records, so a reference into it must not
  // be kept across a refresh.
  RentList.clear();
  for (const auto& ref : GunsButton)
    if (game::GunsButton* row = ref.get()) HideRow(*row);
  const int level = PlayerData::Level();
  const int equipped = EquippedId();
  if (GunsButton.size() > _GunList.size())
    WarnOnce(warnedRows_, "GunsShop on " + gameObject()->name() + ": " + Str(static_cast<int>(GunsButton.size())) +
                              " rows but " + Str(static_cast<int>(_GunList.size())) +
                              " rifles; the rows without a rifle stay empty");
  for (int i = 0; i < static_cast<int>(GunsButton.size()); ++i) {
    game::GunsButton* row = GunsButton[static_cast<size_t>(i)].get();
    const GunsList* r = Rifle(i);
    if (!row || !r) continue;
    const bool owned = ShopStore::WeaponOwned(i);
    row->ID = r->ID;
    SetText(row->Name, r->Name);
    SetText(row->PriceText, Str(r->Price));
    if (Image* icon = row->MainIcon.get()) icon->sprite = r->Icon;
    row->_gunShop = this;
    // With an unlock level of 5, a rifle not owned shows the lock and "Level 5" at player level 4,
    // and the price and Buy at level 5. A rented rifle is equipped but not owned, so it keeps its
    // Buy button next to the equipped mark.
    if (owned) {
      if (i != equipped) Show(row->Eguip, true);
    } else if (level >= r->UnlockLevel) {
      Show(row->Buy, true);
      Show(row->PricePanel.get(), true);
      RentList.push_back(*r);
    }
    // The equipped rifle never gets a lock, even when it is not owned and the player's level is
    // too low for it.
    if (level < r->UnlockLevel && !owned && i != equipped) {
      Show(row->UnlockIcon.get(), true);
      Show(row->UnlockText, true);
      SetText(row->UnlockText, "Level " + Str(r->UnlockLevel));
    }
  }
  // The table may be longer than the list of rows, so the equipped rifle may have no row to mark.
  if (equipped < static_cast<int>(GunsButton.size()))
    if (game::GunsButton* row = GunsButton[static_cast<size_t>(equipped)].get()) Show(row->Eguipped, true);
  // Each refresh brings the preview back to the equipped rifle, so a rifle that was only tapped or
  // just bought does not stay on show.
  preview(equipped);
  Eguipped(equipped);
}

void GunsShop::preview(int id) {
  const GunsList* r = Rifle(id);
  if (!r) return;
  // The member StoreModel hides the class of the same name inside GunsShop, hence the game::
  // prefix; the same goes for GunsButton.
  if (game::StoreModel* model = StoreModel.get())
    model->SetSkin(r->Skin);
  else
    WarnOnce(warnedPreview_, "GunsShop on " + gameObject()->name() + ": no preview model; only the statistics show");
  SetText(Damage, Str(r->Damage));
  SetText(Magazine, Str(r->Magazine));
  SetText(FireRate, Str(r->FireRate));
  SetText(ZoomInSpeed, Str(r->ZoomInSpeed));
  SetText(PreviewName, r->Name);
}

void GunsShop::Eguipped(int id) {
  const GunsList* r = Rifle(id);
  if (!r) {
    Debug::LogWarning("GunsShop on " + gameObject()->name() + ": no rifle " + Str(id) + " to equip");
    return;
  }
  if (game::StoreModel* player = StoreModelPlayer.get()) {
    player->SetSkin(r->Skin);
    GameObject* go = player->gameObject();
    // The sniper script is looked up on the object of the LookCordinat pivot, not on the player
    // object itself. If a link in that chain is missing, magazine and name are skipped, but skin
    // and damage still apply.
    LookCordinat* look = go->GetComponent<LookCordinat>();
    Transform* pivot = look ? look->targetX.get() : nullptr;
    if (SniperScriptLPFP* rifle = pivot ? pivot->gameObject()->GetComponent<SniperScriptLPFP>() : nullptr) {
      // Setup comes through here as well, so each refresh overwrites the ammo value the rifle
      // held.
      rifle->ammo = static_cast<int>(r->Magazine);
      rifle->weaponName = rifle->storedWeaponName = r->Name;
    }
    // A damage of 34.8 is applied as 34, while preview shows the table's own value.
    if (PlayerShooting* shooting = go->GetComponent<PlayerShooting>())
      shooting->bulletDamage = static_cast<float>(static_cast<int>(r->Damage));
  } else {
    WarnOnce(warnedPlayer_, "GunsShop on " + gameObject()->name() + ": no player rifle to equip yet");
  }
  // Done with or without a spawned player, since the intro character has its own rifle model.
  SkinCharacterRifle(*r);
}

// Reaches the intro character alone, so it works before a player has spawned and leaves rows and
// preview untouched.
void GunsShop::ChracterWeapon() {
  if (const GunsList* r = Rifle(EquippedId())) SkinCharacterRifle(*r);
}

void GunsShop::SkinCharacterRifle(const GunsList& r) {
  CharacterEvent* character = _CharacterEvent.get();
  Renderer* rifle = character ? character->RifleRenderer() : nullptr;
  // A record without a skin leaves the rifle's present material in place.
  if (rifle && r.Skin) rifle->SetSharedMaterial(r.Skin);
}

void GunsShop::Tap(int id) {
  preview(id);
  Play(ButtonSound);
}

void GunsShop::Buy(int id) {
  const GunsList* r = Rifle(id);
  if (!r) return;
  const int price = r->Price;
  // Cash equal to the price is enough: 500 against a price of 500 passes and leaves 0. A refusal
  // returns before anything is written.
  if (PlayerData::Cash() < price) {
    Show(PurchaseFailedPanel.get(), true);
    Play(FailedSound);
    return;
  }
  // The status first, then the cash: both land in this frame's one store commit.
  ShopStore::SetWeaponOwned(id);
  PlayerData::SetCash(PlayerData::Cash() - price);
  if (SlideNumbger* roll = CashNumber.get()) roll->AddToNumber(static_cast<float>(-price));
  SetText(PurchasedName, r->Name);
  // Has to follow the store write, because it reads ownership anew: the row loses its Buy button
  // and the rifle drops out of RentList. Buying does not equip the rifle.
  Setup();
  Show(PurchaseSucces.get(), true);
  Play(SuccesSound);
  ShopLinks::RedrawBalances();
  Firebase_Analytics::SelectContent("BuyWeapons", "Weapon " + Str(id));
}

void GunsShop::Eguip(int id) {
  if (!Rifle(id)) return;
  ShopStore::SetEquippedWeapon(id);
  // Takes the equipped rifle from the store rather than from id, so the store is written first.
  Setup();
  Play(EquipSound);
  Firebase_Analytics::SelectContent("EguippedWeapons", "Weapon " + Str(id));
}

void GunsShop::Play(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = _audioSource.get();
  if (!source || !clip) return;
  // All shop sounds share this one source, so each call replaces the clip set before.
  source->clip = clip;
  source->Play();
}

void GunsShop::WarnOnce(bool& flag, const std::string& line) {
  // Each kind of warning has its own flag, so one does not silence the others.
  if (flag) return;
  flag = true;
  Debug::LogWarning(line);
}

}  // namespace sl::game
