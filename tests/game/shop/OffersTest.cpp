// The offers around the shop: the cash gift paid by a rewarded ad, the rifle rental with its
// period and countdown across level starts, and the first-start reward; each paid once.
#include <algorithm>
#include <limits>

#include "ShopFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/FallbackAdNetwork.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "game/ads/FallbackAdsRewarded.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/shop/PopOffer.h"
#include "game/shop/PurchasePanel.h"
#include "game/shop/RewardedAds.h"

namespace sl::game::test {
namespace {

// What the two ad networks do in a test: whether each has an ad to give, and whether the viewer
// stays to the end and so earns the reward.
struct AdNetworks {
  bool primaryFills = true;
  bool fallbackFills = true;
  bool watched = true;  // both networks' viewers watch to the end
};

// The shop fixture with the persistent ad object (both networks, loads at once, short shows,
// the earned reward bound to rewardedFinish as in the start-up scene) and the game scene's
// offers: the gift button and cash pop-up with RewardedAds, the rental panel with PopOffer on
// the briefing. Each LevelStart() is a new load of the game scene as far as the offers go.
class OffersTest : public ShopTest {
 protected:
  // Sets both networks before the ad object exists, because its components start asking for ads
  // once they are up. A fill rate of 1 or 0 takes chance out of it: a request is either certain to
  // be filled or certain not to be. The three frames at the end let the first loads arrive.
  void Ads(const AdNetworks& n) {
    AdSettings::Primary primary;
    primary.fillRate = n.primaryFills ? 1.0f : 0.0f;
    primary.loadLatencySeconds = 0.0f;
    primary.showSeconds = 0.2f;
    primary.watchedToEnd = n.watched;
    PrimaryAdNetwork::Get().SetSettings(primary);
    AdSettings::Fallback fallback;
    fallback.fillRate = n.fallbackFills ? 1.0f : 0.0f;
    fallback.loadLatencySeconds = 0.0f;
    fallback.showSeconds = 0.2f;
    fallback.watchedToEnd = n.watched;
    FallbackAdNetwork::Get().SetSettings(fallback);
    presenter = app->GetOrCreateSubsystem<AdPresenter>();
    GameObject* go = GameObject::Create("AdsManager");
    go->SetTag("AdsManager");
    controller = go->AddComponent<GoogleAdMobController>();
    fallbackAds = go->AddComponent<FallbackAdsRewarded>();
    controller->OnUserEarnedRewardEvent.AddPersistentCall(go, "rewardedFinish");
    app->RunFrames(3);
  }

  // The game scene's offers come up again: the shop's refresh at spawn, the gift (which asks
  // for an ad), then the briefing with the rental offer once the ad has had time to load.
  void LevelStart() {
    // The old offers are destroyed and a frame is run before new ones are built, so that what they
    // do on their way out, such as paying an unclaimed gift, is over before the next start begins.
    if (scene) Object::Destroy(scene);
    app->Frame();
    guns->Setup();
    scene = GameObject::Create("Offers");
    Transform* t = scene->transform();
    giftButton = Panel("Gift Button");
    giftButton->transform()->SetParent(t, false);
    popUp = Panel("Cash Pop-up");
    popUp->transform()->SetParent(t, false);
    rentPanel = Panel("Rent Panel");
    rentPanel->transform()->SetParent(t, false);
    gifts = scene->AddComponent<RewardedAds>();
    gifts->CashEarnPopUp = popUp;
    gifts->LeftRewarded = giftButton;
    gifts->cashtext = NewText("Amount", popUp->transform());
    // The ad requested by the gift needs these frames to load; the rental offer comes up after
    // them because it is shown only when there is an ad.
    app->RunFrames(3);
    GameObject* briefing = Panel("Briefing");
    briefing->transform()->SetParent(t, false);
    offer = briefing->AddComponent<PopOffer>();
    offer->_gunShop = guns;
    offer->RentPanel = rentPanel;
    offer->Icon = GameObject::Create("Icon", rentPanel->transform())->AddComponent<Image>();
    offer->Damage = NewText("Damage", rentPanel->transform());
    offer->GunName = NewText("Name", rentPanel->transform());
    gifts->_PopOffer = offer;
    // The briefing is switched on after the offer has its shop, panel and texts, and the frame
    // that follows lets it count the start and decide whether to show the panel.
    briefing->SetActive(true);
    app->Frame();
  }

  // Runs until no ad shows and the pop-up's delay has passed.
  void Settle() {
    // Waits out both the show and the pause that goes with it. The limit of 200 frames keeps an ad
    // that never closes from hanging the test; the delay is then counted in running time.
    for (int i = 0; i < 200 && (presenter->showing() || app->paused()); ++i) app->Frame();
    app->RunFor(RewardedAds::kPopUpDelay + 0.1f);
  }

  // Watches a rewarded ad for `type`, as the gift button and the rental panel's button do.
  void Watch(const std::string& type) {
    gifts->RewardShow(type);
    Settle();
  }

  // The analytics events written since the first `seen` of them.
  std::vector<std::pair<std::string, std::string>> EventsAfter(size_t seen) {
    auto all = Events();
    // The count is capped at the list's size, because erasing past the end would be undefined if
    // fewer events are there than were seen before.
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())));
    return all;
  }

  // The saved state of a rental, compared as one value so that a failure prints the four numbers
  // side by side.
  struct Keys {
    int period, running, countdown, equipped;
    bool operator==(const Keys&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Keys& k) {
      return o << "period " << k.period << ", running " << k.running << ", countdown " << k.countdown
               << ", rifle " << k.equipped;
    }
  };
  // The values must follow the order of the fields in Keys, since they are filled in by position.
  static Keys Saved() {
    return {PopOffer::PopPeriod(), PopOffer::CheckRent(), PopOffer::CheckRentDynamic(), ShopStore::EquippedWeapon()};
  }

  AdPresenter* presenter = nullptr;
  GoogleAdMobController* controller = nullptr;
  FallbackAdsRewarded* fallbackAds = nullptr;
  GameObject* scene = nullptr;
  GameObject* giftButton = nullptr;
  GameObject* popUp = nullptr;
  GameObject* rentPanel = nullptr;
  RewardedAds* gifts = nullptr;
  PopOffer* offer = nullptr;
};

std::ostream& operator<<(std::ostream& o, const AdNetworks& n) {
  return o << (n.primaryFills ? "primary" : "fallback") << (n.watched ? ", watched" : ", skipped");
}

class CashGift : public OffersTest, public ::testing::WithParamInterface<AdNetworks> {};

// Runs one rewarded ad for the gift. If it was skipped, the pop-up stays closed and a claim
// changes nothing. If it was watched, the amount waits on the pop-up with the balance still at 50,
// and the first claim credits it and writes one event; the second finds nothing left to pay.
TEST_P(CashGift, AWatchedAdPaysTheGiftOnceWithItsEventAndASkippedOnePaysNothing) {
  const AdNetworks n = GetParam();
  Ads(n);
  LevelStart();
  EXPECT_EQ(controller->_RewardedAds.component(), gifts) << "the offers write themselves into the ad controller";
  ASSERT_TRUE(giftButton->activeSelf()) << "an ad is available";
  PlayerData::SetCash(50);
  const int showsBefore = presenter->showsBegun();
  Watch("Cash");
  EXPECT_EQ(presenter->showsBegun(), showsBefore + 1);
  if (!n.watched) {
    EXPECT_FALSE(popUp->activeSelf());
    gifts->Claim();
    EXPECT_EQ(PlayerData::Cash(), 50);
    EXPECT_EQ(RewardedAds::LeftGift(), 0);
    EXPECT_TRUE(Events().empty());
    return;
  }
  ASSERT_TRUE(popUp->activeSelf());
  EXPECT_FALSE(giftButton->activeSelf()) << "no second gift while one waits on the pop-up";
  const int won = gifts->cash;
  // The amount is drawn from 700 up to but not including 1100.
  EXPECT_GE(won, 700);
  EXPECT_LT(won, 1100);
  EXPECT_EQ(gifts->cashtext->text, "+" + std::to_string(won));
  EXPECT_EQ(PlayerData::Cash(), 50) << "credited only by the claim";
  gifts->Claim();
  gifts->Claim();
  EXPECT_EQ(PlayerData::Cash(), 50 + won);
  EXPECT_EQ(RewardedAds::LeftGift(), 1);
  EXPECT_FALSE(RewardedAds::GiftClosed());
  using E = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Events(), (E{{"LeftGift", "Cash " + std::to_string(won)}}));
}

// In the last two cases the primary network has nothing to give, so the reward has to come through
// the fallback and lead to the same result.
INSTANTIATE_TEST_SUITE_P(BothNetworks, CashGift,
                         ::testing::Values(AdNetworks{true, true, true}, AdNetworks{true, true, false},
                                           AdNetworks{false, true, true}, AdNetworks{false, true, false}));

TEST_F(OffersTest, WithoutAnAdTheGiftButtonHidesAndAskingDoesNothing) {
  Ads({false, false, true});
  LevelStart();
  EXPECT_FALSE(giftButton->activeSelf());
  // The number of shows begun is compared before and after, since a request without an ad must not
  // open anything, and there is no error to look for.
  const int shows = presenter->showsBegun();
  gifts->RewardShow("Cash");
  Settle();
  EXPECT_EQ(presenter->showsBegun(), shows);
  EXPECT_FALSE(popUp->activeSelf());
}

TEST_F(OffersTest, ThreeClaimsCloseTheGiftAndAfterTheNextFetchTheFourthClosesItAgain) {
  Ads({});
  LevelStart();
  int lowest = RewardedAds::kGiftEnd, highest = 0;
  // The button must be back after the first and second claims, and gone after the third, when the
  // gift is closed.
  for (int claim = 1; claim <= 3; ++claim) {
    SCOPED_TRACE(claim);
    ASSERT_TRUE(giftButton->activeSelf());
    Watch("Cash");
    lowest = std::min(lowest, gifts->cash);
    highest = std::max(highest, gifts->cash);
    gifts->Claim();
    app->Frame();
  }
  EXPECT_FALSE(giftButton->activeSelf());
  EXPECT_TRUE(RewardedAds::GiftClosed());
  // The next program start's fetch opens it; one more claim closes it at once.
  RewardedAds::SetGiftClosed(false);
  LevelStart();
  ASSERT_TRUE(giftButton->activeSelf());
  Watch("Cash");
  gifts->Claim();
  app->Frame();
  EXPECT_EQ(RewardedAds::LeftGift(), 4);
  EXPECT_TRUE(RewardedAds::GiftClosed());
  EXPECT_FALSE(giftButton->activeSelf());

  // The amounts stay within 700 to 1099, whatever the stream.
  for (uint64_t seed = 0; seed < 400; ++seed) {
    Random::InitState(seed);
    gifts->FinisEarnCashInvo();
    lowest = std::min(lowest, gifts->cash);
    highest = std::max(highest, gifts->cash);
    gifts->Claim();
  }
  EXPECT_GE(lowest, 700);
  EXPECT_LE(highest, 1099);
  EXPECT_LT(lowest, 720) << "the whole range is drawn";
  EXPECT_GT(highest, 1080);
}

TEST_F(OffersTest, AGiftEarnedWhenTheSceneGoesIsPaidAtOnce) {
  // A gift can be lost at two moments, before the pop-up opens and while it waits there. The waits
  // of 0.1 s and 1.0 s fall on either side of the pop-up's delay. The case that quits comes last
  // because Relaunch() takes the ad object and the shop with it, and they are built once, before
  // the loop.
  const struct {
    const char* name;
    float wait;  // seconds between the reward and the scene going
    bool quit;   // the program ends rather than the scene
  } cases[] = {{"on its way to the pop-up", 0.1f, false},
               {"on the pop-up, unclaimed", 1.0f, false},
               {"on its way when the program ends", 0.1f, true}};
  Ads({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the saved values makes the balance after each case equal to the one gift. The
    // analytics file is kept, hence the count of events already seen.
    PlayerPrefs::DeleteAll();
    const size_t seen = Events().size();
    LevelStart();
    controller->RewardedType = "Cash";
    // Calls the handler that an earned reward is bound to, so no ad has to be shown and the wait
    // starts at the reward itself.
    controller->rewardedFinish();
    app->RunFor(c.wait);
    if (c.quit) {
      Relaunch();
      AnalyticsSystem::Get().SetFile(analyticsFile);
    } else {
      Object::Destroy(scene);
      app->Frame();
    }
    // The offers are gone in both branches; without this, the next LevelStart() would destroy them
    // a second time.
    scene = nullptr;
    const int paid = PlayerData::Cash();
    EXPECT_GE(paid, 700);
    EXPECT_LT(paid, 1100);
    EXPECT_EQ(RewardedAds::LeftGift(), 1);
    using E = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(EventsAfter(seen), (E{{"LeftGift", "Cash " + std::to_string(paid)}}));
  }
}

TEST_F(OffersTest, ASecondRewardBeforeTheClaimPaysTheFirstGiftRatherThanReplacingIt) {
  Ads({});
  LevelStart();
  controller->RewardedType = "Cash";
  controller->rewardedFinish();
  app->RunFor(1.0f);
  const int first = gifts->cash;
  // The first gift is still unclaimed on the pop-up. The new reward pays it out and then takes its
  // place, so the single claim below pays just the second, and the balance is the sum of both.
  controller->rewardedFinish();
  app->RunFor(1.0f);
  const int second = gifts->cash;
  gifts->Claim();
  EXPECT_EQ(PlayerData::Cash(), first + second);
  EXPECT_EQ(RewardedAds::LeftGift(), 2);
  using E = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Events(),
            (E{{"LeftGift", "Cash " + std::to_string(first)}, {"LeftGift", "Cash " + std::to_string(second)}}));
}

TEST_F(OffersTest, AGiftAndTheFirstStartRewardOnTheLargestBalancesKeepThem) {
  const int top = std::numeric_limits<int>::max();
  Ads({});
  LevelStart();
  // Only 5 below the largest int, so a gift of at least 700 would overflow. The balance has to
  // stop at the top instead of wrapping to a negative number.
  PlayerData::SetCash(top - 5);
  Watch("Cash");
  gifts->Claim();
  EXPECT_EQ(PlayerData::Cash(), top);

  // Without this key the next briefing counts as the first opening and offers the reward.
  PlayerPrefs::DeleteKey("FIRSTTIMEOPENINGReward");
  GameObject* reward = Panel("First Reward");
  GameObject* briefing = Panel("Briefing");
  auto* panel = briefing->AddComponent<PurchasePanel>();
  panel->FirstReward = reward;
  briefing->SetActive(true);
  app->Frame();
  ASSERT_TRUE(reward->activeSelf());
  // The reward is 20 gold and 1000 cash. Gold has room for 1 and cash for none, so both must end
  // exactly at the limit.
  PlayerData::SetGold(top - 1);
  panel->clam();
  EXPECT_EQ(PlayerData::Gold(), top);
  EXPECT_EQ(PlayerData::Cash(), top);
}

// The counter goes 1 to 10 without the panel and returns to 0 on the eleventh start. It restarts
// whether or not the panel can be shown, so an offer that fails for want of an ad waits another
// eleven starts.
TEST_F(OffersTest, TheRentalPanelIsDueEveryEleventhStartWhenItCanBeOffered) {
  const struct {
    const char* name;
    AdNetworks ads;
    bool taken;      // "RentGift" is set
    bool allOwned;   // nothing left to rent
    bool shown;
  } cases[] = {
      {"an ad and a rifle to rent", {}, false, false, true},
      {"only the fallback's video", {false, true, true}, false, false, true},
      {"no ad", {false, false, true}, false, false, false},
      {"taken since the program started", {}, true, false, false},
      {"every rifle owned", {}, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case begins as a new program with empty saved values. The level and the first rifle
    // are saved before the player and shop are built, and the ads follow because they belong to
    // the new app.
    Relaunch();
    RegisterShopTypes();
    AnalyticsSystem::Get().SetFile(analyticsFile);
    PlayerPrefs::DeleteAll();
    PlayerData::SetLevel(3);
    ShopStore::SetWeaponOwned(0);
    BuildPlayer();
    BuildWeaponShop();
    // The relaunch has already removed the old offers, so LevelStart() must not try to destroy
    // them.
    scene = nullptr;
    Ads(c.ads);
    if (c.taken) PopOffer::SetRentGift(1);
    if (c.allOwned)
      for (int i = 1; i < 4; ++i) ShopStore::SetWeaponOwned(i);
    for (int start = 1; start <= 10; ++start) {
      LevelStart();
      EXPECT_EQ(PopOffer::PopPeriod(), start);
      EXPECT_FALSE(rentPanel->activeSelf()) << "start " << start;
    }
    LevelStart();
    EXPECT_EQ(PopOffer::PopPeriod(), 0) << "the counter restarts when the panel is due";
    EXPECT_EQ(rentPanel->activeSelf(), c.shown);
    // A rifle is picked whenever one is left to rent, even if the panel stays hidden because there
    // is no ad or the offer was taken.
    EXPECT_EQ(offer->picked(), !c.allOwned);
    if (offer->picked()) {
      EXPECT_FALSE(ShopStore::WeaponOwned(offer->SelectGunID)) << "only a rifle that is not owned";
      EXPECT_EQ(offer->GunName->text, "Rifle " + std::to_string(offer->SelectGunID));
      EXPECT_EQ(offer->Icon->sprite, "textures/rifle" + std::to_string(offer->SelectGunID) + ".png");
    }
    // Nothing to rent: a reward for one changes nothing.
    if (c.allOwned) {
      gifts->RentClaim();
      EXPECT_EQ(PopOffer::CheckRent(), 0);
      EXPECT_EQ(ShopStore::EquippedWeapon(), 0);
    }
  }
}

TEST_F(OffersTest, ARentalEquipsTheRifleUnboughtForSixStartsAndGivesBackTheOldOneEachTime) {
  PlayerData::SetLevel(3);
  Ads({});
  // One short of the due start, so the first LevelStart() in the loop brings up the panel.
  PopOffer::SetPopPeriod(10);
  for (int rental = 1; rental <= 2; ++rental) {
    SCOPED_TRACE("rental " + std::to_string(rental));
    LevelStart();
    ASSERT_TRUE(rentPanel->activeSelf());
    const int rented = offer->SelectGunID;
    ASSERT_NE(rented, 0);
    const size_t seen = Events().size();
    Watch("Guns");
    EXPECT_FALSE(rentPanel->activeSelf());
    EXPECT_EQ(ShopStore::EquippedWeapon(), rented);
    // The rifle carried before the rental is remembered here, to be given back when the rental
    // ends.
    EXPECT_EQ(PopOffer::DefaultWeapon(), 0);
    EXPECT_EQ(PopOffer::RentGift(), 1);
    EXPECT_FALSE(ShopStore::WeaponOwned(rented)) << "a rented rifle is not bought";
    EXPECT_TRUE(Shown(rifleRow(rented).Eguipped)) << "the shop shows it as equipped";
    EXPECT_FALSE(Shown(rifleRow(rented).UnlockIcon));
    EXPECT_FALSE(Shown(rifleRow(0).Eguipped));
    // During a rental the damage is the table's value with its fraction cut off; a value of 37.5
    // would be expected as 37. Once the player's own rifle is back, the check below uses the
    // table's value as it is.
    EXPECT_EQ(shooting->bulletDamage, static_cast<float>(static_cast<int>(kRifles[rented].damage)));
    using E = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(EventsAfter(seen), (E{{"RentGift", "Gun" + std::to_string(rented)}}));
    // A second reward for the same offer starts nothing.
    gifts->RentClaim();
    EXPECT_EQ(PopOffer::DefaultWeapon(), 0);

    // The level starts after it: the rented rifle for five more, rifle 0 from the sixth on.
    for (int start = 1; start <= 6; ++start) {
      LevelStart();
      const bool running = start < PopOffer::kRentalStarts;
      // The period and the countdown both start from 0 at the rental, so they rise together. Start
      // 5 gives period 5, running 1, countdown 5 and the rented rifle; start 6 gives 6, 0, 6 and
      // rifle 0.
      EXPECT_EQ(Saved(), (Keys{start, running ? 1 : 0, start, running ? rented : 0})) << "start " << start;
      EXPECT_FALSE(rentPanel->activeSelf());
    }
    EXPECT_FALSE(Shown(rifleRow(rented).Eguipped));
    EXPECT_TRUE(Shown(rifleRow(0).Eguipped)) << "the rows show the rifle given back";
    EXPECT_EQ(shooting->bulletDamage, kRifles[0].damage);
    EXPECT_EQ(rifle->ammo, static_cast<int>(kRifles[0].magazine));
    // On to the next due start; the next program start's fetch has reopened the offer.
    PopOffer::SetRentGift(0);
    for (int start = 7; start <= 10; ++start) LevelStart();
    EXPECT_EQ(PopOffer::PopPeriod(), 10);
  }
}

TEST_F(OffersTest, ARifleOfThePlayersOwnEquippedDuringARentalStaysAfterIt) {
  PlayerData::SetLevel(3);
  // The offer takes only a rifle that is not owned, so rifle 2 cannot be the rented one.
  ShopStore::SetWeaponOwned(2);
  Ads({});
  PopOffer::SetPopPeriod(10);
  LevelStart();
  ASSERT_TRUE(rentPanel->activeSelf());
  Watch("Guns");
  ASSERT_EQ(PopOffer::CheckRent(), 1);
  // The player changes rifle while the rental is running. When it ends, the remembered rifle 0
  // must not replace this choice.
  rifleRow(2).Eguip->Press();
  for (int start = 1; start <= 6; ++start) LevelStart();
  EXPECT_EQ(PopOffer::CheckRent(), 0);
  EXPECT_EQ(ShopStore::EquippedWeapon(), 2);
  EXPECT_EQ(shooting->bulletDamage, kRifles[2].damage);
}

TEST_F(OffersTest, TheFirstStartRewardIsPaidOncePerInstallAndAgainAfterARunEndedBeforeItsClaim) {
  // Builds the briefing with its reward panel as a program start does, and returns both so that a
  // test can look at the panel and claim from it. The reward panel is assigned before the briefing
  // is switched on.
  auto Open = [&]() {
    GameObject* reward = Panel("First Reward");
    GameObject* briefing = Panel("Briefing");
    auto* panel = briefing->AddComponent<PurchasePanel>();
    panel->FirstReward = reward;
    briefing->SetActive(true);
    app->Frame();
    return std::pair{panel, reward};
  };
  PlayerPrefs::DeleteKey("FIRSTTIMEOPENINGReward");
  {
    LogCapture log;
    auto [panel, reward] = Open();
    EXPECT_TRUE(reward->activeSelf());
    EXPECT_TRUE(log.Contains("First Time Opening"));
  }
  // The run ends before the claim: the reward is still there next time.
  Relaunch();
  RegisterShopTypes();
  auto [panel, reward] = Open();
  ASSERT_TRUE(reward->activeSelf());
  PlayerData::SetGold(3);
  PlayerData::SetCash(40);
  panel->clam();
  // The second claim must add nothing: 3 gold becomes 23 and 40 cash becomes 1040, one reward of
  // 20 and 1000.
  panel->clam();
  EXPECT_EQ(PlayerData::Gold(), 23);
  EXPECT_EQ(PlayerData::Cash(), 1040);
  Relaunch();
  RegisterShopTypes();
  LogCapture log;
  auto [again, hidden] = Open();
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(log.Contains("NOT First Time Opening"));
  // A claim is refused when the panel was not offered, even if it is called directly.
  again->clam();
  EXPECT_EQ(PlayerData::Cash(), 1040) << "no reward without the panel";
}

}  // namespace
}  // namespace sl::game::test
