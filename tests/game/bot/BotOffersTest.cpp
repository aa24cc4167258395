// What the bot taps on the offer panels: the top panel first (the cash pop-up, then the
// first-start reward, then the rental), the rental's watch button only for a rifle that hits
// harder than its own and only once, its close button otherwise; and the briefing's gift button
// while it is offered.
#include <string>

#include "game/bot/BotOffers.h"
#include "game/shop/PopOffer.h"
#include "game/shop/PurchasePanel.h"
#include "game/shop/RewardedAds.h"
#include "tests/game/shop/ShopFixture.h"

namespace sl::game::test {
namespace {

// Checks which button BotOffers picks when offer panels are open, and whether it finds the gift
// button. The fixture puts the cash pop-up and the gift button under an object with RewardedAds,
// and ties the first reward and the rental to a briefing object with PurchasePanel and PopOffer.
// The tests show or hide these, set the equipped and the offered rifle, and compare the returned
// pointer. No button is pressed, so the wired calls never run here.
class BotOffersTest : public ShopTest {
 protected:
  BotOffersTest() {
    PlayerData::SetLevel(3);
    Spawn();
    GameObject* scene = GameObject::Create("Offers");
    gifts = scene->AddComponent<RewardedAds>();
    popUp = Panel("Cash Pop-up");
    popUp->transform()->SetParent(scene->transform(), false);
    claimGift = NewButton("Claim", popUp->transform());
    claimGift->onClick.AddPersistentCall(scene, "Claim");
    gifts->CashEarnPopUp = popUp;
    gifts->cashtext = NewText("Amount", popUp->transform());
    gift = NewButton("Free Cash", scene->transform());
    // The gift and the rental's watch button both call RewardShow on the same object; only the
    // text argument, "Cash" or "Guns", tells them apart.
    gift->onClick.AddPersistentCall(scene, "RewardShow", std::string("Cash"));
    gifts->LeftRewarded = gift->gameObject();

    GameObject* briefing = GameObject::Create("Briefing");
    offer = briefing->AddComponent<PopOffer>();
    first = briefing->AddComponent<PurchasePanel>();
    reward = Panel("First Reward");
    claimReward = NewButton("Claim", reward->transform());
    // The call is bound by its name as text, so the spelling has to match the method's own and
    // cannot be tidied here alone.
    claimReward->onClick.AddPersistentCall(briefing, "clam");
    first->FirstReward = reward;
    rental = Panel("Rifle Rental");
    rent = NewButton("Rent It", rental->transform());
    rent->onClick.AddPersistentCall(scene, "RewardShow", std::string("Guns"));
    noThanks = NewButton("No Thanks", rental->transform());
    // This button hides the rental panel directly, with false as the bound argument, and does not
    // go through PopOffer.
    noThanks->onClick.AddPersistentCall(rental, "SetActive", false);
    offer->RentPanel = rental;
    offer->_gunShop = guns;
    offer->GunName = NewText("Name", rental->transform());
  }

  // Whether an ad for the rental was already tried is passed in by the caller, so one panel can
  // give either answer: rent when false, close when true.
  Button* Answer(bool rentTried = false) { return BotOffers::Answer(rentTried, what); }

  RewardedAds* gifts = nullptr;
  PopOffer* offer = nullptr;
  PurchasePanel* first = nullptr;
  GameObject* popUp = nullptr;
  GameObject* reward = nullptr;
  GameObject* rental = nullptr;
  Button* claimGift = nullptr;
  Button* claimReward = nullptr;
  Button* gift = nullptr;
  Button* rent = nullptr;
  Button* noThanks = nullptr;
  std::string what;
};

TEST_F(BotOffersTest, ItAnswersTheTopPanelAndRentsOnlyARifleThatHitsHarder) {
  struct Case {
    const char* name;
    bool popUp, reward, rental;
    int equipped, offered;  // rifle ids
    bool rentTried;
    const char* want;       // "gift", "reward", "rent", "close", "" (none)
  };
  // The second and third rows leave lower panels open to prove the order. The rental rows then
  // compare rifles: 2 against an equipped 0 is a gain, 1 against 3 is a loss, and 2 against 2 is
  // no gain and so is closed.
  const Case cases[] = {
      {"nothing up", false, false, false, 0, 1, false, ""},
      {"the pop-up over everything", true, true, true, 0, 1, false, "gift"},
      {"the reward over a rental", false, true, true, 0, 1, false, "reward"},
      {"a rifle that hits harder", false, false, true, 0, 2, false, "rent"},
      {"a rifle that hits less hard", false, false, true, 3, 1, false, "close"},
      {"the same damage is no gain", false, false, true, 2, 2, false, "close"},
      {"after an ad for it", false, false, true, 0, 2, true, "close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three panels are set in every case, so none stays open from the case before.
    popUp->SetActive(c.popUp);
    reward->SetActive(c.reward);
    rental->SetActive(c.rental);
    ShopStore::SetEquippedWeapon(c.equipped);
    offer->SelectGunID = c.offered;
    // Held as a string so that the comparisons below look at the text and not at pointers.
    const std::string want = c.want;
    Button* expected = want == "gift"     ? claimGift
                       : want == "reward" ? claimReward
                       : want == "rent"   ? rent
                       : want == "close"  ? noThanks
                                          : nullptr;
    EXPECT_EQ(Answer(c.rentTried), expected) << what;
  }
}

TEST_F(BotOffersTest, ItTapsTheGiftButtonWhileItIsOffered) {
  EXPECT_EQ(BotOffers::Gift(), gift);
  // Hiding the button's object withdraws the offer, and the answer must then be null rather than a
  // button nobody can see.
  gift->gameObject()->SetActive(false);
  EXPECT_EQ(BotOffers::Gift(), nullptr);
}

}  // namespace
}  // namespace sl::game::test
