/*
 * Picks one button per call from what the armoury page shows at that moment: an open purchase
 * panel's button first, then a rifle, then the badge tab, then a badge, and last the button that
 * leaves. Nothing is remembered between calls, so progress depends on the page having changed
 * after the previous tap. Prices are read from the rows' own text, while cash and gold come from
 * the caller. The same call also fills in the words that describe the tap.
 */
#include "game/bot/BotArmoury.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bot/BotEyes.h"
#include "game/shop/ArmouryPanel.h"
#include "game/shop/BadgeButton.h"
#include "game/shop/BadgeShop.h"
#include "game/shop/GunsButton.h"
#include "game/shop/GunsShop.h"

namespace sl::game {

namespace {

bool Shown(const ObjectRef<Button>& b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

// A missing label gives -1, which the price >= 0 tests below reject, so such a row is not mistaken
// for a free one.
int PriceOf(const ObjectRef<Text>& t) { return t ? BotEyes::NumberIn(t->text, -1) : -1; }

std::string NameOf(const ObjectRef<Text>& t) { return t ? t->text : "?"; }

Button* ButtonOn(const ObjectRef<Image>& image) { return image ? image->gameObject()->GetComponent<Button>() : nullptr; }

// The open purchase panel's button.
Button* OpenPopup(const ArmouryPanel& armoury) {
  for (const auto& popup : armoury.Popups)
    if (popup && popup->activeInHierarchy())
      for (Button* b : popup->GetComponentsInChildren<Button>())
        if (b->IsInteractable()) return b;
  return nullptr;
}

template <class Row>
int EquippedRow(const std::vector<ObjectRef<Row>>& rows) {
  // The row whose equipped marker is showing gives the index. With none showing, -1 lets the
  // callers' loops reach down to row 0; with row 2 of five equipped they look at rows 4 and 3
  // only.
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[static_cast<size_t>(i)] && rows[static_cast<size_t>(i)]->Eguipped &&
        rows[static_cast<size_t>(i)]->Eguipped->gameObject()->activeInHierarchy())
      return i;
  return -1;
}

Button* NextRifle(const GunsShop& shop, int cash, std::string& what) {
  const auto& rows = shop.GunsButton;
  const int equipped = EquippedRow(rows);
  // Counting down makes the last owned row win, so list order stands for rank. Owned rifles come
  // before the buying loop, so no cash is spent while a better one waits to be equipped.
  for (int i = static_cast<int>(rows.size()) - 1; i > equipped; --i)
    if (rows[static_cast<size_t>(i)] && Shown(rows[static_cast<size_t>(i)]->Eguip)) {
      what = "equips " + NameOf(rows[static_cast<size_t>(i)]->Name);
      return rows[static_cast<size_t>(i)]->Eguip.get();
    }
  for (int i = static_cast<int>(rows.size()) - 1; i > equipped; --i) {
    const GunsButton* row = rows[static_cast<size_t>(i)].get();
    const int price = row ? PriceOf(row->PriceText) : -1;
    // With 1500 cash and rows at 1000 and 2000 above the equipped one, the 2000 row is passed over
    // and the 1000 row is bought.
    if (row && Shown(row->Buy) && price >= 0 && price <= cash) {
      what = "buys " + NameOf(row->Name) + " for " + Str(price) + " of " + Str(cash) + " cash";
      return row->Buy.get();
    }
  }
  return nullptr;
}

Button* NextBadge(const BadgeShop& shop, int gold, std::string& what) {
  const auto& rows = shop._BadgeButton;
  const int equipped = EquippedRow(rows);
  for (int i = static_cast<int>(rows.size()) - 1; i > equipped; --i)
    if (rows[static_cast<size_t>(i)] && Shown(rows[static_cast<size_t>(i)]->Eguip)) {
      what = "equips the badge " + NameOf(rows[static_cast<size_t>(i)]->Name);
      return rows[static_cast<size_t>(i)]->Eguip.get();
    }
  // Unlike the rifles, this search covers the whole list, below the equipped badge too. The strict
  // comparison keeps the earlier of two equal prices.
  const BadgeButton* cheapest = nullptr;
  int best = 0;
  for (const auto& ref : rows) {
    const BadgeButton* row = ref.get();
    const int price = row ? PriceOf(row->PriceText) : -1;
    if (row && Shown(row->Buy) && price >= 0 && price <= gold && (!cheapest || price < best)) {
      cheapest = row;
      best = price;
    }
  }
  if (!cheapest) return nullptr;
  what = "buys the badge " + NameOf(cheapest->Name) + " for " + Str(best) + " of " + Str(gold) + " gold";
  return cheapest->Buy.get();
}

}  // namespace

Button* BotArmoury::Next(const ArmouryPanel& armoury, int cash, int gold, std::string& what) {
  if (Button* ok = OpenPopup(armoury)) {
    what = "closes the purchase panel";
    return ok;
  }
  if (!armoury.showingBadges()) {
    if (const GunsShop* shop = armoury._gunShop.get())
      if (Button* b = NextRifle(*shop, cash, what)) return b;
    what = "looks at the badges";
    // The result is null when the tab has no button, though the text is already set, so a caller
    // has to test the pointer first.
    return ButtonOn(armoury.BadgeTab);
  }
  if (const BadgeShop* shop = armoury._badgeShop.get())
    if (Button* b = NextBadge(*shop, gold, what)) return b;
  what = "leaves the armoury";
  return BotEyes::ButtonCalling("Close");
}

}  // namespace sl::game
