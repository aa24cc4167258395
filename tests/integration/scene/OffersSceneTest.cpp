// The offers of the shipped scenes, headless, from a fresh install through the menu: the
// first-start reward, a cash gift paid by a rewarded ad, and a rifle rental offered at the
// eleventh level start, running its six starts and giving the rifle back; all through the
// panels' own buttons, with the analytics file telling it in order. And the executable with
// ad settings whose viewers watch to the end or skip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Boot.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/progress/PlayerData.h"
#include "game/shop/GunsButton.h"
#include "game/shop/GunsShop.h"
#include "game/shop/PopOffer.h"
#include "game/shop/RewardedAds.h"
#include "game/shop/ShopStore.h"
#include "game/weapon/PlayerShooting.h"
#include "tests/game/AnalyticsLog.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// The events of an analytics file as (content type, item id); only the offers' own with `offers`.
Events ReadEvents(const std::string& file, bool offers = false) {
  Events out;
  for (const test::SelectContent& e : test::ReadSelectContent(file))
    if (!offers || e.contentType == "LeftGift" || e.contentType == "RentGift")
      out.emplace_back(e.contentType, e.itemId);
  return out;
}

class OffersInTheGame : public test::GameFixture {
 protected:
  OffersInTheGame() {
    analytics = dir + "/analytics.jsonl";
    BootOptions boot;
    boot.contentDir = SCOPELINE_CONTENT_DIR;
    boot.services.analyticsFile = analytics;
    // Ads fill quickly and show briefly; viewers watch them to the end.
    boot.services.adsFile = WriteFile("ads.json", R"({"primary": {"loadLatencySeconds": 0.2, "showSeconds": 0.5},
                                                      "fallback": {"loadLatencySeconds": 0.2, "showSeconds": 0.5}})");
    boot.mission = 1;
    boot.loadFirstScene = false;
    BootResult booted = Boot(*app, boot);
    EXPECT_TRUE(booted.ok()) << booted.error;
  }
  ~OffersInTheGame() override { LevelController_Korvid::runMissionOverride = 0; }

  // The active button with a text that reads `label`.
  static Button* ButtonLabelled(const std::string& label) {
    for (GameObject* go : World::Current().Objects()) {
      if (!go->activeInHierarchy()) continue;
      if (Button* b = go->GetComponent<Button>())
        for (Text* t : go->GetComponentsInChildren<Text>())
          if (t->text == label && b->IsInteractable()) return b;
    }
    return nullptr;
  }
  // Taps it and lets an ad it starts play to its end.
  void Press(const std::string& label) {
    Button* b = ButtonLabelled(label);
    ASSERT_NE(b, nullptr) << "no " << label << " button on the screen";
    b->Press();
    app->Frame();
    for (int i = 0; i < 600 && app->paused(); ++i) app->Frame();
    app->RunFor(1.0f);
  }
  // Touches the screen at its centre, as a player's finger does: what lies on top takes it.
  void Tap(const std::string& label) {
    Button* b = ButtonLabelled(label);
    ASSERT_NE(b, nullptr) << "no " << label << " button on the screen";
    Rect r;
    ASSERT_TRUE(b->GetComponent<RectTransform>()->GetScreenRect(r));
    InputScript::Live().Now().TapAt(0, Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    app->RunFor(1.0f);
  }
  static GameObject* Panel(const std::string& name) {
    for (GameObject* go : World::Current().Objects()) {
      Transform* parent = go->transform()->parent();
      const std::string holder = parent ? parent->gameObject()->name() : "";
      if (go->name() == name && (holder == "Offer Canvas" || holder == "Start Panel")) return go;
    }
    return nullptr;
  }
  static bool Up(const std::string& name) {
    GameObject* p = Panel(name);
    return p && p->activeInHierarchy();
  }
  template <class T>
  static T* Find() {
    return FindObjectOfType<T>(true);
  }
  // Loads the game scene again, as a restart does, and waits for the briefing.
  void LevelStart() {
    SceneManager::LoadScene("Game");
    app->RunFor(2.5f);
  }

  std::string analytics;
};

TEST_F(OffersInTheGame, FromAFreshInstallTheRewardTheGiftAndARentalArePaidThroughTheirPanels) {
  SceneManager::LoadScene("Startup");
  app->RunFor(2.0f);
  Press("PLAY");
  app->RunFor(3.0f);
  ASSERT_NE(LevelController_Korvid::instance.get(), nullptr) << "the game scene is up";

  // The first-start reward over the briefing.
  ASSERT_TRUE(Up("First Reward"));
  const int gold = PlayerData::Gold(), cash = PlayerData::Cash();
  Press("CLAIM");
  EXPECT_FALSE(Up("First Reward"));
  EXPECT_EQ(PlayerData::Gold(), gold + 20);
  EXPECT_EQ(PlayerData::Cash(), cash + 1000);
  EXPECT_EQ(LevelController_Korvid::instance->CashText->text, std::to_string(cash + 1000)) << "the balance redrawn";

  // The cash gift: an ad, then the pop-up, then the claim.
  Press("FREE CASH");
  ASSERT_TRUE(Up("Cash Gift"));
  RewardedAds* gifts = Find<RewardedAds>();
  ASSERT_NE(gifts, nullptr);
  const int won = gifts->cash;
  // The pop-up's CLAIM lies where the briefing's START is: the finger's tap claims, not starts.
  Tap("CLAIM");
  EXPECT_FALSE(Up("Cash Gift"));
  EXPECT_EQ(PlayerData::Cash(), cash + 1000 + won);
  EXPECT_TRUE(LevelController_Korvid::instance->StartMenuPanel->activeInHierarchy()) << "the briefing is still up";

  // No rental before the eleventh level start; on it, the panel.
  for (int start = 2; start <= 11; ++start) {
    SCOPED_TRACE(start);
    LevelStart();
    EXPECT_FALSE(Up("First Reward")) << "once per install";
    if (start < 11) {
      EXPECT_FALSE(Up("Rifle Rental"));
    }
  }
  ASSERT_TRUE(Up("Rifle Rental"));
  PopOffer* offer = Find<PopOffer>();
  GunsShop* guns = Find<GunsShop>();
  ASSERT_TRUE(offer && guns);
  const int rented = offer->SelectGunID;
  const GunsList* rifle = guns->Rifle(rented);
  ASSERT_NE(rifle, nullptr);
  EXPECT_EQ(offer->GunName->text, rifle->Name);
  Press("RENT IT");
  EXPECT_FALSE(Up("Rifle Rental"));
  EXPECT_EQ(ShopStore::EquippedWeapon(), rented);
  EXPECT_FALSE(ShopStore::WeaponOwned(rented));
  EXPECT_TRUE(guns->GunsButton[static_cast<size_t>(rented)]->Eguipped->gameObject()->activeSelf());
  auto shot = [] {
    GameObject* player = LevelController_Korvid::instance->player();
    PlayerShooting* s = player ? player->GetComponentInChildren<PlayerShooting>(true) : nullptr;
    return s ? s->bulletDamage : -1.0f;
  };
  EXPECT_EQ(shot(), static_cast<float>(static_cast<int>(rifle->Damage))) << "the rented rifle's damage";

  // It runs its six starts, this one included, then rifle 0 is back.
  for (int start = 1; start <= 6; ++start) {
    SCOPED_TRACE("after the rental, start " + std::to_string(start));
    LevelStart();
    const int want = start < 6 ? rented : 0;
    EXPECT_EQ(ShopStore::EquippedWeapon(), want);
    EXPECT_EQ(shot(), static_cast<float>(static_cast<int>(Find<GunsShop>()->Rifle(want)->Damage)));
  }
  EXPECT_FALSE(ShopStore::WeaponOwned(rented));

  app->Frame();
  const Events all = ReadEvents(analytics);
  const Events offers = {{"LeftGift", "Cash " + std::to_string(won)}, {"RentGift", "Gun" + std::to_string(rented)}};
  EXPECT_EQ(ReadEvents(analytics, true), offers);
  // Each level start is logged, and the rental comes between the eleventh and the twelfth.
  std::vector<std::string> order;
  for (const auto& e : all)
    if (e.first == "LevelStart" || e.first == "RentGift") order.push_back(e.first);
  ASSERT_EQ(order.size(), 18u);
  EXPECT_EQ(order[11], "RentGift");
}

// The executable, with the --ads settings deciding whether the viewer watches to the end: the
// bot takes the briefing's gift either way, and only a watched ad pays it.
TEST(OffersEndToEnd, OnlyAnAdWatchedToTheEndPaysTheGift) {
  const struct {
    const char* name;
    bool watched;
  } cases[] = {{"watched to the end", true}, {"skipped", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dir = std::filesystem::temp_directory_path() / ("sl-offers-" + std::to_string(::getpid()) + "-" +
                                                         (c.watched ? "watched" : "skipped"));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string flag = c.watched ? "true" : "false";
    std::ofstream(dir / "ads.json") << R"({"primary": {"showSeconds": 1.0, "watchedToEnd": )" << flag
                                    << R"(}, "fallback": {"showSeconds": 1.0, "watchedToEnd": )" << flag << "}}";
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = std::string(SCOPELINE_EXE) + " --headless --bot --mission 1 --max-seconds 14 --ads " +
                            (dir / "ads.json").string() + " --data-dir " + dir.string() + " > " + out + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("bot: claims the first-start reward"), std::string::npos) << log;
    EXPECT_NE(log.find("bot: watches an ad for the cash gift"), std::string::npos) << log;
    const Events gifts = ReadEvents((dir / "analytics.jsonl").string(), true);
    EXPECT_EQ(gifts.size(), c.watched ? 1u : 0u);
    EXPECT_EQ(log.find("bot: claims the cash gift") != std::string::npos, c.watched);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace sl::game
