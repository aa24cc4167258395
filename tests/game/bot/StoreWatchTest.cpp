// The mission book's purchases, told by the saved store between two looks: rifles and badges
// bought at the armoury by their table names, grenades and health kits one entry each, nothing
// for what is used up, the gifts with what they paid, and the holdings named after the shops
// have gone with their scene.
#include <string>
#include <vector>

#include "game/bot/StoreWatch.h"
#include "game/progress/GameManager.h"
#include "game/shop/PurchasePanel.h"
#include "game/shop/RewardedAds.h"
#include "tests/game/shop/ShopFixture.h"

namespace sl::game::test {
namespace {

using Names = std::vector<std::string>;

class StoreWatchTest : public ShopTest {
 protected:
  StoreWatchTest() {
    PlayerData::SetCash(3000);
    PlayerData::SetGold(20);
    GameManager::SetGrenade(1);
    GameManager::SetHealth(0);
    PurchasePanel::SetFirstTime(true);
    RewardedAds::SetLeftGift(0);
    Spawn();
    watch.Reset();
  }

  Names Look() {
    Names bought;
    watch.Look(bought, given);
    return bought;
  }

  StoreWatch watch;
  StoreWatch::Gifts given;
};

TEST_F(StoreWatchTest, NamesWhatWasBoughtSinceTheLastLook) {
  EXPECT_EQ(Look(), Names{});
  guns->Buy(1);
  badges->Buy(2);
  GameManager::SetGrenade(3);
  GameManager::SetHealth(1);
  EXPECT_EQ(Look(), (Names{"Rifle 1", "badge Badge 2", "grenade", "grenade", "health kit"}));
  EXPECT_EQ(Look(), Names{}) << "each purchase is told once";
  // Thrown and used: nothing is bought.
  GameManager::SetGrenade(0);
  GameManager::SetHealth(0);
  EXPECT_EQ(Look(), Names{});
  GameManager::SetGrenade(1);
  EXPECT_EQ(Look(), Names{"grenade"}) << "a grenade bought after one was thrown";
}

// A gift pays in the frame it is claimed; a purchase between the looks is no gift.
TEST_F(StoreWatchTest, NamesTheGiftsWithWhatTheyPaid) {
  PlayerData::SetCash(PlayerData::Cash() + PurchasePanel::kCash);
  PlayerData::SetGold(PlayerData::Gold() + PurchasePanel::kGold);
  PurchasePanel::SetFirstTime(false);
  EXPECT_EQ(Look(), Names{});
  EXPECT_EQ(given.names, Names{"first-start reward"});
  EXPECT_EQ(given.cash, PurchasePanel::kCash);
  EXPECT_EQ(given.gold, PurchasePanel::kGold);
  guns->Buy(1);  // cash goes down with no gift
  Look();
  PlayerData::SetCash(PlayerData::Cash() + 830);
  RewardedAds::SetLeftGift(1);
  EXPECT_EQ(Look(), Names{});
  EXPECT_EQ(given.names, (Names{"first-start reward", "cash gift"}));
  EXPECT_EQ(given.cash, PurchasePanel::kCash + 830);
  EXPECT_EQ(given.gold, PurchasePanel::kGold);
  Look();
  EXPECT_EQ(given.names.size(), 2u) << "each gift is told once";
}

TEST_F(StoreWatchTest, TheHoldingsKeepTheirNamesAfterTheShopsHaveGone) {
  guns->Buy(1);
  badges->Buy(0);
  Object::Destroy(guns->gameObject());
  Object::Destroy(badges->gameObject());
  app->Frame();
  watch.Reset();  // a scene without shops keeps the tables it last saw
  EXPECT_EQ(watch.RiflesOwned(), (Names{"Rifle 0", "Rifle 1"}));
  EXPECT_EQ(watch.BadgesOwned(), Names{"Badge 0"});
  EXPECT_EQ(watch.RifleName(3), "Rifle 3");
  EXPECT_EQ(watch.RifleName(9), "rifle 9") << "an id no table names";
}

}  // namespace
}  // namespace sl::game::test
