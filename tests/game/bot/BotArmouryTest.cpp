// What the bot taps at the armoury, read off the rows as they show: the purchase panel's OK, the
// best owned rifle above the equipped one, the best rifle for sale its cash covers, then the badge
// page, the newest owned badge, the cheapest badge its gold covers, then the way out.
#include <string>

#include "game/bot/BotArmoury.h"
#include "game/shop/ArmouryPanel.h"
#include "tests/game/shop/ShopFixture.h"

namespace sl::game::test {
namespace {

// Checks which button BotArmoury::Next picks for a given stock, equipment, cash and gold. The
// fixture adds an armoury page, with a rifle page, a badge page, a badge tab and a Back button, to
// the shops that ShopTest supplies. The table tests store ownership and equipment, call Spawn to
// set up the rows, and compare the returned pointer with the expected row's button. Next only
// names a button, so the tests change pages and close panels themselves.
class BotArmouryTest : public ShopTest {
 protected:
  BotArmouryTest() {
    GameObject* page = GameObject::Create("Armoury");
    armoury = GameObject::Create("Shop")->AddComponent<ArmouryPanel>();
    armoury->Page = page;
    armoury->RiflePage = GameObject::Create("Rifles", page->transform());
    armoury->BadgePage = GameObject::Create("Badges", page->transform());
    // The tests start on the rifle page; OnBadgePage swaps the two, so that one page shows at a
    // time.
    armoury->BadgePage->SetActive(false);
    GameObject* tab = GameObject::Create("Badge Tab", page->transform());
    armoury->BadgeTab = tab->AddComponent<Image>();
    badgeTab = tab->AddComponent<Button>();
    close = NewButton("Back", page->transform());
    close->onClick.AddPersistentCall(armoury->gameObject(), "Close");
    armoury->Popups = {guns->PurchaseSucces, badges->PurchaseSucces};
    armoury->_gunShop = guns;
    armoury->_badgeShop = badges;
    PlayerData::SetLevel(2);
  }

  // The call also fills in the text that is printed when an expectation fails. Cash and gold are
  // arguments here, separate from the stored cash that a real purchase spends.
  Button* Next(int cash, int gold) { return BotArmoury::Next(*armoury, cash, gold, what); }
  void OnBadgePage() {
    armoury->RiflePage->SetActive(false);
    armoury->BadgePage->SetActive(true);
  }

  ArmouryPanel* armoury = nullptr;
  Button* badgeTab = nullptr;
  Button* close = nullptr;
  std::string what;
};

TEST_F(BotArmouryTest, OnTheRiflePageItEquipsOrBuysTheBestRifleAboveTheEquippedOne) {
  struct Case {
    const char* name;
    std::vector<int> owned;  // besides the starter
    int equipped;
    int cash;
    int wantRow;             // -1: it moves on to the badges
    bool buy;
  };
  // The cash values sit at the edges of the prices: 899 is one short of row 1, 1400 just reaches
  // row 2, and 3000 still stops at row 2 because the next rifle is locked.
  const Case cases[] = {
      {"nothing affordable", {}, 0, 899, -1, false},
      {"the one it can afford", {}, 0, 1000, 1, true},
      {"the best it can afford, not the locked one", {}, 0, 3000, 2, true},
      {"cash equal to the best price", {}, 0, 1400, 2, true},
      {"an owned better rifle first", {2}, 0, 5000, 2, false},
      {"nothing below the equipped one", {}, 2, 5000, -1, false},
      {"an owned rifle below is left alone", {1}, 2, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored ownership carries over between cases. The reset starts at 1 because rifle 0 is the
    // starter, which stays owned.
    for (int i = 1; i < 4; ++i) PlayerPrefs::SetInt("_Status" + std::to_string(i), 0);
    for (int i : c.owned) ShopStore::SetWeaponOwned(i);
    ShopStore::SetEquippedWeapon(c.equipped);
    Spawn();
    Button* b = Next(c.cash, 0);
    if (c.wantRow < 0) {
      EXPECT_EQ(b, badgeTab) << what;
      continue;
    }
    GunsButton& row = rifleRow(c.wantRow);
    EXPECT_EQ(b, c.buy ? row.Buy.get() : row.Eguip.get()) << what;
  }
}

TEST_F(BotArmouryTest, APurchasePanelIsClosedFirst) {
  Spawn();
  PlayerData::SetCash(900);
  // A real purchase: it opens the success panel and leaves rifle 1 owned but not yet equipped,
  // which the last expectation relies on.
  rifleRow(1).Buy->Press();
  ASSERT_TRUE(guns->PurchaseSucces->activeSelf());
  GameObject* ok = GameObject::Create("OK", guns->PurchaseSucces->transform());
  Button* okButton = ok->AddComponent<Button>();
  // 5000 would also pay for a better rifle, so this shows that the open panel comes before the
  // rows.
  EXPECT_EQ(Next(5000, 0), okButton);
  guns->PurchaseSucces->SetActive(false);
  // With the panel gone, equipping the owned rifle 1 comes before buying row 2, though the cash
  // covers it.
  EXPECT_EQ(Next(5000, 0), rifleRow(1).Eguip.get()) << what;
}

TEST_F(BotArmouryTest, OnTheBadgePageItEquipsTheNewestOwnedElseBuysTheCheapestThenLeaves) {
  struct Case {
    const char* name;
    std::vector<int> owned;
    int equipped;  // 100: none
    int gold;
    int wantRow;   // -1: it leaves
    bool buy;
  };
  const Case cases[] = {
      {"the cheapest it can afford", {}, 100, 9, 0, true},
      {"gold short of every price", {}, 100, 5, -1, false},
      {"an owned badge and none worn", {1}, 100, 0, 1, false},
      {"the newest owned above the worn one", {0, 2}, 0, 0, 2, false},
      {"the cheapest left for sale", {0}, 0, 20, 1, true},
      {"everything owned, the best worn", {0, 1, 2}, 2, 50, -1, false},
  };
  OnBadgePage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset starts at 0 here, as there is no starter badge to keep.
    for (int i = 0; i < 3; ++i) PlayerPrefs::SetInt("_Status_badge" + std::to_string(i), 0);
    for (int i : c.owned) ShopStore::SetBadgeOwned(i);
    ShopStore::SetEquippedBadge(c.equipped);
    Spawn();
    // Cash is 0 throughout, so a Buy button can only come from the gold.
    Button* b = Next(0, c.gold);
    if (c.wantRow < 0) {
      EXPECT_EQ(b, close) << what;
      continue;
    }
    BadgeButton& row = badgeRow(c.wantRow);
    EXPECT_EQ(b, c.buy ? row.Buy.get() : row.Eguip.get()) << what;
  }
}

}  // namespace
}  // namespace sl::game::test
