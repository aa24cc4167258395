/*
 * Switches the armoury between closed, rifle page and badge page by turning scene objects on and
 * off. Open swaps the briefing for the page, sets the balances and goes to the rifle page; the two
 * tab methods each close the popups, swap pages, recolour the tabs, turn the preview model and ask
 * the shops for a preview. No page state is stored: the queries read it back from the objects
 * themselves.
 */
#include "game/shop/ArmouryPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/progress/PlayerData.h"
#include "game/shop/BadgeShop.h"
#include "game/shop/GunsShop.h"
#include "game/shop/LookShopModel.h"
#include "game/shop/SlideNumbger.h"

namespace sl::game {

namespace {

// An unassigned or destroyed object is skipped, so a panel with some slots left empty still works.
void Show(const ObjectRef<GameObject>& go, bool on) {
  if (GameObject* o = go.get()) o->SetActive(on);
}

void Tint(const ObjectRef<Image>& image, const Color& c) {
  if (Image* i = image.get()) i->color = c;
}

}  // namespace

void ArmouryPanel::Reflect(TypeBuilder<ArmouryPanel>& t) {
  t.Field("Page", &ArmouryPanel::Page)
      .Field("Briefing", &ArmouryPanel::Briefing)
      .Field("RiflePage", &ArmouryPanel::RiflePage)
      .Field("BadgePage", &ArmouryPanel::BadgePage)
      .Field("Popups", &ArmouryPanel::Popups)
      .Field("RifleTab", &ArmouryPanel::RifleTab)
      .Field("BadgeTab", &ArmouryPanel::BadgeTab)
      .Field("TabOn", &ArmouryPanel::TabOn)
      .Field("TabOff", &ArmouryPanel::TabOff)
      .Field("_gunShop", &ArmouryPanel::_gunShop)
      .Field("_badgeShop", &ArmouryPanel::_badgeShop)
      .Field("_lookShopModel", &ArmouryPanel::_lookShopModel)
      .Field("CashNumber", &ArmouryPanel::CashNumber)
      .Field("GoldNumber", &ArmouryPanel::GoldNumber)
      .Method("Open", &ArmouryPanel::Open)
      .Method("Close", &ArmouryPanel::Close)
      .Method("ShowRifles", &ArmouryPanel::ShowRifles)
      .Method("ShowBadges", &ArmouryPanel::ShowBadges);
}

void ArmouryPanel::Open() {
  Show(Briefing, false);
  Show(Page, true);
  // SetNumber puts the saved balance up directly; a purchase uses AddToNumber in the shop instead,
  // which rolls it.
  if (SlideNumbger* cash = CashNumber.get()) cash->SetNumber(static_cast<float>(PlayerData::Cash()));
  if (SlideNumbger* gold = GoldNumber.get()) gold->SetNumber(static_cast<float>(PlayerData::Gold()));
  // Opening starts on the rifles, whichever tab was showing when the page was closed.
  ShowRifles();
}

void ArmouryPanel::Close() {
  // Popups are closed one by one, so a purchase message left open does not reappear with the page.
  for (const auto& p : Popups) Show(p, false);
  Show(Page, false);
  Show(Briefing, true);
}

void ArmouryPanel::ShowRifles() {
  for (const auto& p : Popups) Show(p, false);
  Show(BadgePage, false);
  Show(RiflePage, true);
  Tint(RifleTab, TabOn);
  Tint(BadgeTab, TabOff);
  if (LookShopModel* model = _lookShopModel.get()) model->SwipePosition(1);
  if (GunsShop* shop = _gunShop.get()) shop->preview(shop->EquippedId());
}

void ArmouryPanel::ShowBadges() {
  for (const auto& p : Popups) Show(p, false);
  Show(RiflePage, false);
  Show(BadgePage, true);
  Tint(RifleTab, TabOff);
  Tint(BadgeTab, TabOn);
  if (LookShopModel* model = _lookShopModel.get()) model->SwipePosition(0);
  // Puts the equipped rifle back on the preview, in case another one was being tried on the rifle
  // page.
  if (GunsShop* shop = _gunShop.get()) shop->preview(shop->EquippedId());
  if (BadgeShop* shop = _badgeShop.get()) {
    const int equipped = shop->EquippedId();
    // EquippedId gives -1 when no badge is equipped; the first badge is then previewed so that the
    // close-up has something to show.
    shop->preview(equipped >= 0 ? equipped : 0);
  }
}

// Reads the hierarchy state, so a page under a hidden parent counts as closed.
bool ArmouryPanel::isOpen() const { return Page && Page->activeInHierarchy(); }

bool ArmouryPanel::showingBadges() const { return BadgePage && BadgePage->activeInHierarchy(); }

}  // namespace sl::game
