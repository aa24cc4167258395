/*
 * Chooses the button that answers an offer but never presses it: the caller taps what it gets and
 * remembers whether a rental ad was tried. Answer looks for its panels in a fixed order and stops
 * at the first one that is up. Its searches include inactive components, so Up decides what is
 * really on the screen.
 */
#include "game/bot/BotOffers.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bot/BotEyes.h"
#include "game/shop/GunsShop.h"
#include "game/shop/PopOffer.h"
#include "game/shop/PurchasePanel.h"
#include "game/shop/RewardedAds.h"

namespace sl::game {

namespace {

bool Up(const ObjectRef<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// The usable button in `root` whose click calls `method`.
Button* ButtonIn(GameObject* root, const std::string& method) {
  for (Button* b : root->GetComponentsInChildren<Button>()) {
    if (!b->enabled() || !b->IsInteractable()) continue;
    for (const PersistentCall& call : b->onClick.persistentCalls)
      if (call.method == method) return b;
  }
  return nullptr;
}

std::string TextOf(const ObjectRef<Text>& t) { return t ? t->text : ""; }

// The rifle on offer hits harder than the equipped one.
bool WorthRenting(const PopOffer& offer) {
  GunsShop* shop = offer._gunShop.get();
  const GunsList* rented = shop ? shop->Rifle(offer.SelectGunID) : nullptr;
  const GunsList* own = shop ? shop->Rifle(shop->EquippedId()) : nullptr;
  // A missing shop or rifle means no, and so does equal damage: 60 against 60 closes the panel.
  return rented && own && rented->Damage > own->Damage;
}

}  // namespace

Button* BotOffers::Answer(bool rentTried, std::string& what) {
  // The panels as they lie on the screen, the top one first.
  if (const RewardedAds* gifts = FindObjectOfType<RewardedAds>(true); gifts && Up(gifts->CashEarnPopUp)) {
    what = "claims the cash gift of " + TextOf(gifts->cashtext);
    // The result can be null although the panel is up and what is already written, when no usable
    // button has this call. The panels below are not tried then, so check the button before
    // trusting what.
    return ButtonIn(gifts->CashEarnPopUp.get(), "Claim");
  }
  if (const PurchasePanel* first = FindObjectOfType<PurchasePanel>(true); first && Up(first->FirstReward)) {
    what = "claims the first-start reward";
    return ButtonIn(first->FirstReward.get(), "clam");
  }
  if (const PopOffer* offer = FindObjectOfType<PopOffer>(true); offer && Up(offer->RentPanel)) {
    const std::string name = TextOf(offer->GunName);
    if (!rentTried && WorthRenting(*offer)) {
      what = "watches an ad to rent " + name;
      // Without a usable ad button it falls through and closes the panel instead.
      if (Button* rent = ButtonIn(offer->RentPanel.get(), "RewardShow")) return rent;
    }
    what = "closes the rental of " + name;
    return ButtonIn(offer->RentPanel.get(), "SetActive");
  }
  return nullptr;
}

Button* BotOffers::Gift() {
  // Unlike Answer, this search leaves out inactive components.
  const RewardedAds* gifts = FindObjectOfType<RewardedAds>();
  if (!gifts || !Up(gifts->LeftRewarded)) return nullptr;
  return ButtonIn(gifts->LeftRewarded.get(), "RewardShow");
}

}  // namespace sl::game
