// The weapon shop: the rows a refresh draws, purchases and equipping, the equipped rifle applied
// to the player, the preview, and the saved values a refresh cannot trust.
#include "ShopFixture.h"
#include "engine/core/Debug.h"

namespace sl::game::test {
namespace {

using WeaponShop = ShopTest;

// The tests fill this by position. For example {true, false, false, true, false} is a rifle for
// sale: the Buy button and the price show, and nothing else does.
struct RowState {
  bool buy, eguip, eguipped, price, lock;
};

RowState StateOf(GunsButton& r) {
  return {Shown(r.Buy), Shown(r.Eguip), Shown(r.Eguipped), Shown(r.PricePanel),
          Shown(r.UnlockIcon)};
}

// Also checks two rules that hold in every state: the lock text shows exactly when the lock does,
// and the rent button and panel stay hidden. The checks do not stop at the first mismatch, so a
// failure lists every wrong part.
void ExpectRow(GunsButton& r, RowState want, const std::string& why) {
  RowState got = StateOf(r);
  EXPECT_EQ(got.buy, want.buy) << why << ": Buy";
  EXPECT_EQ(got.eguip, want.eguip) << why << ": Eguip";
  EXPECT_EQ(got.eguipped, want.eguipped) << why << ": Eguipped";
  EXPECT_EQ(got.price, want.price) << why << ": price";
  EXPECT_EQ(got.lock, want.lock) << why << ": lock";
  EXPECT_EQ(Shown(r.UnlockText), want.lock) << why << ": lock text";
  EXPECT_FALSE(Shown(r.Rent) || Shown(r.RentPanel)) << why << ": rent";
}

TEST_F(WeaponShop, AFirstRunShowsTheStarterEquippedTheFreeRiflesForSaleAndTheRestLocked) {
  Spawn();
  ExpectRow(rifleRow(0), {false, false, true, false, false}, "rifle 0");
  // Rifle 1 unlocks at level 1, the player's level, and is not owned, so it is for sale. Rifles 2
  // and 3 need levels 2 and 3 and show the lock in place of a price.
  ExpectRow(rifleRow(1), {true, false, false, true, false}, "rifle 1");
  ExpectRow(rifleRow(2), {false, false, false, false, true}, "rifle 2");
  ExpectRow(rifleRow(3), {false, false, false, false, true}, "rifle 3");
  EXPECT_EQ(rifleRow(1).PriceText->text, "900");
  EXPECT_EQ(rifleRow(2).UnlockText->text, "Level 2");
  EXPECT_EQ(rifleRow(3).UnlockText->text, "Level 3");
  EXPECT_EQ(rifleRow(3).Name->text, "Rifle 3");
  EXPECT_EQ(rifleRow(3).MainIcon->sprite, "textures/rifle3.png");
  EXPECT_EQ(rifleRow(2)._gunShop.get(), guns);
  // Stops the test here if the size is wrong, because the next line reads the first element.
  ASSERT_EQ(guns->RentList.size(), 1u);
  EXPECT_EQ(guns->RentList[0].ID, 1) << "only the buyable rifles that are not owned";
  // The statistics start on the equipped rifle, number 0.
  EXPECT_EQ(guns->Damage->text, "40");
  EXPECT_EQ(guns->ZoomInSpeed->text, "480.5");
}

TEST_F(WeaponShop, AnOwnedOrEquippedRifleIsNeverLocked) {
  struct Case {
    const char* name;
    bool owned;      // rifle 3 (unlock level 3) is owned
    bool equipped;   // rifle 3 is the equipped one (a rental when not owned)
    RowState want;
  };
  const Case cases[] = {
      {"owned above the level", true, false, {false, true, false, false, false}},
      {"owned and equipped above the level", true, true, {false, false, true, false, false}},
      {"rented above the level", false, true, {false, false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written by its key so that a case can also take the ownership away. Each case sets both
    // values afresh, so nothing carries over from the one before.
    PlayerPrefs::SetInt("_Status3", c.owned ? 1 : 0);
    ShopStore::SetEquippedWeapon(c.equipped ? 3 : 0);
    // A refresh alone redraws the rows; no frame is needed because no button is pressed.
    guns->Setup();
    ExpectRow(rifleRow(3), c.want, c.name);
  }
}

TEST_F(WeaponShop, CashEqualToThePriceBuysTheRifleWhichThenWaitsToBeEquipped) {
  Spawn();
  // Exactly the price, the smallest balance that still buys: 900 - 900 leaves 0.
  PlayerData::SetCash(900);
  rifleRow(1).Buy->Press();
  EXPECT_TRUE(ShopStore::WeaponOwned(1));
  EXPECT_EQ(PlayerData::Cash(), 0);
  EXPECT_TRUE(guns->PurchaseSucces->activeSelf());
  EXPECT_FALSE(guns->PurchaseFailedPanel->activeSelf());
  ExpectRow(rifleRow(1), {false, true, false, false, false}, "bought, not equipped");
  EXPECT_EQ(ShopStore::EquippedWeapon(), 0);
  EXPECT_FLOAT_EQ(shooting->bulletDamage, 40.0f) << "a purchase does not equip";

  rifleRow(1).Eguip->Press();
  EXPECT_EQ(ShopStore::EquippedWeapon(), 1);
  ExpectRow(rifleRow(1), {false, false, true, false, false}, "equipped");
  ExpectRow(rifleRow(0), {false, true, false, false, false}, "the starter, owned");
  // Both events are expected in the order of the presses, and no others.
  const std::vector<std::pair<std::string, std::string>> want = {{"BuyWeapons", "Weapon 1"},
                                                                 {"EguippedWeapons", "Weapon 1"}};
  EXPECT_EQ(Events(), want);
}

TEST_F(WeaponShop, ShortOfCashThePurchaseFailsAndWritesNothing) {
  Spawn();
  // One short of the price of 900.
  PlayerData::SetCash(899);
  rifleRow(1).Buy->Press();
  EXPECT_FALSE(ShopStore::WeaponOwned(1));
  // Stricter than the check above: a stored 0 would also read as not owned, but here the key must
  // not exist at all.
  EXPECT_FALSE(PlayerPrefs::HasKey("_Status1"));
  EXPECT_EQ(PlayerData::Cash(), 899);
  EXPECT_TRUE(guns->PurchaseFailedPanel->activeSelf());
  EXPECT_FALSE(guns->PurchaseSucces->activeSelf());
  EXPECT_TRUE(Events().empty());
}

TEST_F(WeaponShop, APurchaseReachesTheSavedFileInOneCommit) {
  Spawn();
  PlayerData::SetCash(1000);
  rifleRow(1).Buy->Press();
  // Only one frame runs before the relaunch, so the rifle and the reduced cash must both be saved
  // by then.
  app->Frame();
  Relaunch();
  EXPECT_EQ(PlayerPrefs::GetInt("_Status1", 0), 1);
  // 1000 - 900 = 100. Finding the rifle without this, or this without the rifle, would mean that
  // half a purchase was saved.
  EXPECT_EQ(PlayerPrefs::GetInt("cash", 0), 100);
}

TEST_F(WeaponShop, TheEquippedRifleAppliesItsSkinMagazineAndWholeDamage) {
  PlayerData::SetCash(900);
  Spawn();
  // The starter's magazine of 6 is already applied by the refresh in Spawn, although the player
  // object is inactive.
  EXPECT_EQ(rifle->ammo, 6);
  EXPECT_EQ(MaterialOf(playerModel->_meshRender.get()), Skin(0));
  rifleRow(1).Buy->Press();
  // A separate press, because buying alone leaves the starter equipped.
  rifleRow(1).Eguip->Press();
  EXPECT_FLOAT_EQ(shooting->bulletDamage, 52.0f) << "52.9 drops its fraction";
  EXPECT_EQ(rifle->ammo, 7);
  EXPECT_EQ(rifle->weaponName, "Rifle 1");
  EXPECT_EQ(MaterialOf(playerModel->_meshRender.get()), Skin(1));
  EXPECT_EQ(MaterialOf(playerModel->SkinParts[0].get()), Skin(1));
  EXPECT_EQ(MaterialOf(characterRifle), Skin(1)) << "the intro character's rifle too";
  EXPECT_EQ(MaterialOf(previewModel->_meshRender.get()), Skin(1));
}

TEST_F(WeaponShop, TheIntroCharacterCarriesTheEquippedSkinFromTheFirstFrame) {
  ShopStore::SetWeaponOwned(2);
  ShopStore::SetEquippedWeapon(2);
  // Spawn is not called, so the skin has to arrive without an explicit refresh by the test.
  app->Frame();
  EXPECT_EQ(MaterialOf(characterRifle), Skin(2));
}

TEST_F(WeaponShop, TappingARowChangesOnlyThePreview) {
  Spawn();
  // Rifle 3 is locked at level 1 and not owned, yet its row can still be tapped for a look.
  rifleRow(3).ListButton->Press();
  EXPECT_EQ(guns->Damage->text, "88");
  EXPECT_EQ(guns->Magazine->text, "11");
  EXPECT_EQ(guns->FireRate->text, "465");
  EXPECT_EQ(guns->PreviewName->text, "Rifle 3");
  EXPECT_EQ(MaterialOf(previewModel->_meshRender.get()), Skin(3));
  // From here on everything outside the preview must still belong to rifle 0: both skins, the
  // damage, the magazine and the saved choice.
  EXPECT_EQ(MaterialOf(playerModel->_meshRender.get()), Skin(0));
  EXPECT_EQ(MaterialOf(characterRifle), Skin(0));
  EXPECT_FLOAT_EQ(shooting->bulletDamage, 40.0f);
  EXPECT_EQ(rifle->ammo, 6);
  EXPECT_EQ(ShopStore::EquippedWeapon(), 0);
}

TEST_F(WeaponShop, TheRentableListIsRebuiltByEveryRefresh) {
  // Level 2 opens rifle 2 as well, so rifles 1 and 2 can be bought while rifle 3 stays locked.
  PlayerData::SetLevel(2);
  Spawn();
  EXPECT_EQ(guns->RentList.size(), 2u);
  PlayerData::SetCash(5000);
  rifleRow(1).Buy->Press();
  // A list that was only added to would keep the bought rifle 1 and hold rifle 2 twice. Rebuilt,
  // it holds rifle 2 alone.
  guns->Setup();
  ASSERT_EQ(guns->RentList.size(), 1u) << "no duplicates and no rifle just bought";
  EXPECT_EQ(guns->RentList[0].ID, 2);
}

TEST_F(WeaponShop, ASavedRifleOutsideTheTableFallsBackToTheStarterWithOneWarning) {
  // The table's IDs are 0 to 3, so 4 is the first value past the end, -1 lies below the start and
  // 100 is far outside.
  for (int saved : {4, -1, 100}) {
    SCOPED_TRACE(saved);
    // A new shop for each value, so that a warning already given by one shop cannot hide the one
    // expected from the next.
    GameObject* fresh = GameObject::Create("Another Shop");
    auto* shop = fresh->AddComponent<GunsShop>();
    shop->_GunList = guns->_GunList;
    shop->GunsButton = guns->GunsButton;
    shop->StoreModelPlayer = playerModel;
    ShopStore::SetEquippedWeapon(saved);
    LogCapture log;
    shop->Setup();
    // The second refresh meets the same bad value and must stay silent, which keeps the count at
    // 1.
    shop->Setup();
    EXPECT_EQ(log.Count("is not in the table"), 1);
    EXPECT_TRUE(Shown(rifleRow(0).Eguipped));
    EXPECT_EQ(rifle->ammo, 6);
    EXPECT_EQ(ShopStore::EquippedWeapon(), saved) << "the store keeps what it holds";
  }
}

TEST_F(WeaponShop, MissingPartsAreSkippedWithAWarning) {
  guns->StoreModel = nullptr;
  guns->GunsButton.emplace_back(Row(4));  // a row the table has no rifle for
  // Starts before Spawn, so it sees both refreshes: the one inside Spawn and the one after it.
  // Each missing part may be reported once over the two.
  LogCapture log;
  Spawn();
  guns->Setup();
  EXPECT_EQ(log.Count("no preview model"), 1);
  EXPECT_EQ(log.Count("rows but 4 rifles"), 1);
  EXPECT_EQ(guns->Damage->text, "40") << "the statistics still show";
  // The fifth row has no rifle behind it, so it must offer nothing to buy and show nothing as
  // equipped.
  EXPECT_FALSE(Shown(rifleRow(4).Buy) || Shown(rifleRow(4).Eguipped));
}

}  // namespace
}  // namespace sl::game::test
