/*
 * Passes the clicks of one badge row on to the shop that owns it. Start subscribes the four
 * handlers, and each working handler calls the shop with the row's ID. The row keeps no price or
 * ownership state; BadgeShop::Setup fills in ID and _BadgeShop and decides which buttons show.
 */
#include "game/shop/BadgeButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/BadgeShop.h"

namespace sl::game {

void BadgeButton::Reflect(TypeBuilder<BadgeButton>& t) {
  t.Field("ID", &BadgeButton::ID)
      .Field("MainIcon", &BadgeButton::MainIcon)
      .Field("PricePanel", &BadgeButton::PricePanel)
      .Field("PriceText", &BadgeButton::PriceText)
      .Field("Name", &BadgeButton::Name)
      .Field("ListButton", &BadgeButton::ListButton)
      .Field("Buy", &BadgeButton::Buy)
      .Field("Eguip", &BadgeButton::Eguip)
      .Field("Eguipped", &BadgeButton::Eguipped)
      .Field("_BadgeShop", &BadgeButton::_BadgeShop)
      .Method("ListButtonFunction", &BadgeButton::ListButtonFunction)
      .Method("BuyFunction", &BadgeButton::BuyFunction)
      .Method("EguipFunction", &BadgeButton::EguipFunction)
      .Method("EguippedFunction", &BadgeButton::EguippedFunction);
}

void BadgeButton::Start() {
  ObjectRef<BadgeButton> self(this);
  // Subscribes one handler to one button, skipping a button that is not assigned.
  auto wire = [&](const ObjectRef<Button>& b, void (BadgeButton::*fn)()) {
    if (Button* button = b.get())
      button->onClick.AddListener([self, fn] {
        if (BadgeButton* row = self.get()) (row->*fn)();
      });
  };
  wire(ListButton, &BadgeButton::ListButtonFunction);
  wire(Buy, &BadgeButton::BuyFunction);
  wire(Eguip, &BadgeButton::EguipFunction);
  wire(Eguipped, &BadgeButton::EguippedFunction);
}

void BadgeButton::ListButtonFunction() {
  // ID is read at the time of the click, so the row follows the latest refresh without being wired
  // again. With no shop assigned the tap is dropped.
  if (BadgeShop* shop = _BadgeShop.get()) shop->Tap(ID);
}

void BadgeButton::BuyFunction() {
  if (BadgeShop* shop = _BadgeShop.get()) shop->Buy(ID);
}

void BadgeButton::EguipFunction() {
  if (BadgeShop* shop = _BadgeShop.get()) shop->Eguip(ID);
}

// Left empty so that a tap on the mark of the equipped badge changes nothing, while the button can
// be wired like the others.
void BadgeButton::EguippedFunction() {}

}  // namespace sl::game
