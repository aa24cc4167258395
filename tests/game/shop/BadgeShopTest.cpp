// The badge shop: rows, purchases for gold, equipping, and which holder shows which badge.
#include "ShopFixture.h"
#include "engine/core/Debug.h"

namespace sl::game::test {
namespace {

using BadgeShopTest = ShopTest;

TEST_F(BadgeShopTest, ANewPlayerSeesEveryBadgeForSaleAndNoneShown) {
  Spawn();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // An unowned row shows the buy button and the price; the two equip states belong to owned
    // badges, so neither may be visible.
    EXPECT_TRUE(Shown(badgeRow(i).Buy));
    EXPECT_TRUE(Shown(badgeRow(i).PricePanel));
    EXPECT_FALSE(Shown(badgeRow(i).Eguip) || Shown(badgeRow(i).Eguipped));
    EXPECT_EQ(badgeRow(i).PriceText->text, std::to_string(kBadgePrices[i]));
  }
  EXPECT_TRUE(Visible(playerBadges).empty());
  EXPECT_TRUE(Visible(previewBadges).empty());
}

TEST_F(BadgeShopTest, GoldEqualToThePriceBuysAndEquippingShowsThatBadgeAloneOnBothRifles) {
  Spawn();
  // The balance is exactly the price of badge 2, so the purchase must accept equality and leave 0.
  PlayerData::SetGold(10);
  badgeRow(2).Buy->Press();
  EXPECT_TRUE(ShopStore::BadgeOwned(2));
  EXPECT_EQ(PlayerData::Gold(), 0);
  EXPECT_TRUE(badges->PurchaseSucces->activeSelf());
  EXPECT_TRUE(Shown(badgeRow(2).Eguip));
  EXPECT_FALSE(Shown(badgeRow(2).Eguipped));

  // Badge 0 is made owned by writing its key directly, and Setup() rereads the keys so that its
  // row offers the equip button. No purchase event is expected for it, only the one for equipping.
  PlayerPrefs::SetInt("_Status_badge0", 1);
  badges->Setup();
  badgeRow(0).Eguip->Press();
  badgeRow(2).Eguip->Press();
  EXPECT_EQ(Visible(playerBadges), std::vector<int>{2}) << "the badge equipped before is taken off";
  EXPECT_EQ(Visible(previewBadges), std::vector<int>{2});
  EXPECT_TRUE(Shown(badgeRow(2).Eguipped));
  EXPECT_TRUE(Shown(badgeRow(0).Eguip));
  const std::vector<std::pair<std::string, std::string>> want = {
      {"BuyAkksesuar", "Badge 2"}, {"EguippedAkksesuar", "Badge 0"}, {"EguippedAkksesuar", "Badge 2"}};
  EXPECT_EQ(Events(), want);
}

TEST_F(BadgeShopTest, ShortOfGoldThePurchaseFailsAndWritesNothing) {
  Spawn();
  PlayerData::SetGold(5);
  badgeRow(0).Buy->Press();
  // The key must be absent altogether, not merely stored as 0.
  EXPECT_FALSE(PlayerPrefs::HasKey("_Status_badge0"));
  EXPECT_EQ(PlayerData::Gold(), 5);
  EXPECT_TRUE(badges->PurchaseFailedPanel->activeSelf());
}

TEST_F(BadgeShopTest, PreviewingABadgeLeavesThePlayersBadgeAlone) {
  // Ownership and the equipped badge are saved before the shop spawns, so that it starts with
  // badge 1 on the player's rifle.
  PlayerPrefs::SetInt("_Status_badge1", 1);
  ShopStore::SetEquippedBadge(1);
  Spawn();
  badgeRow(0).ListButton->Press();
  EXPECT_EQ(Visible(previewBadges), std::vector<int>{0});
  EXPECT_EQ(Visible(playerBadges), std::vector<int>{1});
  EXPECT_EQ(ShopStore::EquippedBadge(), 1);
}

TEST_F(BadgeShopTest, TheSavedBadgeIsAnIdBelowFiftyAndNoneFromThere) {
  struct Case {
    int saved;
    std::vector<int> shown;
    int warnings;
  };
  // The table has three badges. 1 is in it and is shown; 49 and -3 are below fifty but not in it,
  // so they show nothing and warn; 50 and 100 mean no badge and pass without a warning.
  const Case cases[] = {{1, {1}, 0}, {49, {}, 1}, {50, {}, 0}, {100, {}, 0}, {-3, {}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    for (int i = 0; i < 3; ++i) PlayerPrefs::SetInt("_Status_badge" + std::to_string(i), 1);
    // Each case gets its own shop, so nothing a shop remembers from an earlier case carries over.
    // The holders are shared, which is why the player's is cleared before Setup().
    GameObject* fresh = GameObject::Create("Another Badge Shop");
    auto* shop = fresh->AddComponent<BadgeShop>();
    shop->_BadgeList = badges->_BadgeList;
    shop->_BadgeButton = badges->_BadgeButton;
    shop->_StoreBadge = previewBadges;
    shop->_StoreBadgePlayer = playerBadges;
    playerBadges->HideAll();
    ShopStore::SetEquippedBadge(c.saved);
    LogCapture log;
    shop->Setup();
    // The second call proves that the warning is given once and not at every refresh.
    shop->Setup();
    EXPECT_EQ(Visible(playerBadges), c.shown);
    EXPECT_EQ(log.Count("is not in the table"), c.warnings);
  }
}

TEST_F(BadgeShopTest, AHolderShorterThanTheTableIsSkippedWithAWarning) {
  // The player's holder is left with two badges and the preview's with none. The equipped badge 2
  // therefore has no object to show, and both holders must be reported once although the shop is
  // set up again below.
  playerBadges->BadgeItems.pop_back();
  previewBadges->BadgeItems.clear();
  PlayerPrefs::SetInt("_Status_badge2", 1);
  ShopStore::SetEquippedBadge(2);
  LogCapture log;
  Spawn();
  badges->Setup();
  EXPECT_EQ(log.Count("has 2 badges for 3"), 1);
  EXPECT_EQ(log.Count("has 0 badges for 3"), 1);
  EXPECT_TRUE(Visible(playerBadges).empty());
  EXPECT_TRUE(Shown(badgeRow(2).Eguipped)) << "the row still says what is equipped";
}

}  // namespace
}  // namespace sl::game::test
