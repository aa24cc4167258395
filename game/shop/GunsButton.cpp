/*
 * Turns clicks on one shop row into calls on the owning shop, passing the row's rifle id. Start
 * attaches the listeners, while GunsShop::Setup fills in ID and _gunShop and decides which buttons
 * are visible. The row holds no shop state of its own: price, cash and ownership are dealt with in
 * the shop.
 */
#include "game/shop/GunsButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/GunsShop.h"

namespace sl::game {

void GunsButton::Reflect(TypeBuilder<GunsButton>& t) {
  t.Field("ID", &GunsButton::ID)
      .Field("MainIcon", &GunsButton::MainIcon)
      .Field("PricePanel", &GunsButton::PricePanel)
      .Field("RentPanel", &GunsButton::RentPanel)
      .Field("UnlockIcon", &GunsButton::UnlockIcon)
      .Field("UnlockText", &GunsButton::UnlockText)
      .Field("PriceText", &GunsButton::PriceText)
      .Field("Name", &GunsButton::Name)
      .Field("ListButton", &GunsButton::ListButton)
      .Field("Buy", &GunsButton::Buy)
      .Field("Eguip", &GunsButton::Eguip)
      .Field("Rent", &GunsButton::Rent)
      .Field("Eguipped", &GunsButton::Eguipped)
      .Field("_gunShop", &GunsButton::_gunShop)
      .Method("ListButtonFunction", &GunsButton::ListButtonFunction)
      .Method("BuyFunction", &GunsButton::BuyFunction)
      .Method("EguipFunction", &GunsButton::EguipFunction)
      .Method("RentFunction", &GunsButton::RentFunction)
      .Method("EguippedFunction", &GunsButton::EguippedFunction);
}

void GunsButton::Start() {
  ObjectRef<GunsButton> self(this);
  // Ties a button's click to a member function of the row; a button that is not set is skipped.
  auto wire = [&](const ObjectRef<Button>& b, void (GunsButton::*fn)()) {
    if (Button* button = b.get())
      button->onClick.AddListener([self, fn] {
        // The listener keeps a reference to the row instead of a bare this and checks it on each
        // click, so a click after the row is gone does nothing.
        if (GunsButton* row = self.get()) (row->*fn)();
      });
  };
  wire(ListButton, &GunsButton::ListButtonFunction);
  wire(Buy, &GunsButton::BuyFunction);
  wire(Eguip, &GunsButton::EguipFunction);
  wire(Rent, &GunsButton::RentFunction);
  wire(Eguipped, &GunsButton::EguippedFunction);
}

void GunsButton::ListButtonFunction() {
  if (GunsShop* shop = _gunShop.get()) shop->Tap(ID);
}

void GunsButton::BuyFunction() {
  if (GunsShop* shop = _gunShop.get()) shop->Buy(ID);
}

void GunsButton::EguipFunction() {
  if (GunsShop* shop = _gunShop.get()) shop->Eguip(ID);
}

void GunsButton::RentFunction() {}

void GunsButton::EguippedFunction() {}

}  // namespace sl::game
