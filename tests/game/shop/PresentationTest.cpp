// The shop's presentation: the rolling balance, the preview's two poses and its window on the
// screen, the armoury page, the sky turned per mission, the props' random looks and the two
// authoring tools that fill the rifle table.
#include "ShopFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/GameManager.h"
#include "game/shop/ArmouryPanel.h"
#include "game/shop/LookShopModel.h"
#include "game/shop/ReplaceMaterial.h"
#include "game/shop/ShopPreviewView.h"
#include "game/shop/ShopSetup.h"
#include "game/shop/SkyBoxRotation.h"
#include "game/shop/SlideNumbger.h"
#include "game/shop/StoreSetupEditorMode.h"

namespace sl::game::test {
namespace {

using Presentation = ShopTest;

// Puts the rolling number and the text it writes to on one object, so a test needs no canvas. The
// start value is set here, before any frame runs, so a later AddToNumber rolls from it.
SlideNumbger* Roller(float start) {
  GameObject* go = GameObject::Create("Cash");
  auto* roll = go->AddComponent<SlideNumbger>();
  roll->numberText = go->AddComponent<Text>();
  roll->SetNumber(start);
  return roll;
}

TEST_F(Presentation, ANumberRollsToItsTargetInOneSecondAndStopsThere) {
  struct Case {
    float from, add, to;
  };
  // One case rolls up and one rolls down, so both directions must reach the target and hold there.
  for (const Case& c : {Case{0, 100, 100}, Case{100, -50, 50}}) {
    SCOPED_TRACE(c.add);
    SlideNumbger* roll = Roller(c.from);
    roll->AddToNumber(c.add);
    app->RunFor(0.5f);
    // Half of a one-second roll at constant speed is the midpoint: (0 + 100) / 2 = 50 for the
    // first case and (100 + 50) / 2 = 75 for the second. The tolerance of 3 below allows for the
    // frames not ending exactly on the half second.
    const float half = (c.from + c.to) / 2.0f;
    EXPECT_NEAR(roll->currentNumber, half, 3.0f) << "constant speed";
    // The text drops the fraction, so it is compared with the same cast and not with a rounded
    // value.
    EXPECT_EQ(roll->numberText->text, Str(static_cast<int>(roll->currentNumber)));
    // 0.5 + 0.52 = 1.02 seconds, just past the end of the roll. The exact comparison that follows
    // holds only if the value lands on the target and does not overshoot by part of a frame.
    app->RunFor(0.52f);
    EXPECT_EQ(roll->currentNumber, c.to);
    EXPECT_EQ(roll->numberText->text, Str(static_cast<int>(c.to)));
    app->RunFor(0.5f);
    EXPECT_EQ(roll->currentNumber, c.to) << "it stops at the target";
  }
}

TEST_F(Presentation, APurchaseRollsTheBalanceDownByThePrice) {
  // The roller must start at the same 900 as the saved cash, because the price is taken from the
  // number it holds.
  SlideNumbger* roll = Roller(900);
  guns->CashNumber = roll;
  PlayerData::SetCash(900);
  Spawn();
  rifleRow(1).Buy->Press();
  // The target moves during the press itself, with no frame in between: 900 held less the price of
  // 900 gives 0. Only the shown number takes time to follow.
  EXPECT_EQ(roll->desiredNumber, 0.0f);
  app->RunFor(1.1f);
  EXPECT_EQ(roll->numberText->text, "0");
}

TEST_F(Presentation, ThePreviewModelMovesBetweenItsTwoPoses) {
  auto* look = GameObject::Create("Preview Rifle Pose")->AddComponent<LookShopModel>();
  look->GunPosition = Vector3(0, -300, 2);
  look->GunRotation = Quaternion::Euler(0, 90, 0);
  look->CustomPosition = Vector3(0.2f, -300, 0.7f);
  look->CustomRotation = Quaternion::Euler(0, 60, 0);
  // Zero selects the custom pose. It is checked first so that the move to the rifle pose
  // afterwards is a real change.
  look->SwipePosition(0);
  EXPECT_TRUE(look->transform()->position() == look->CustomPosition);
  look->SwipePosition(1);
  EXPECT_TRUE(look->transform()->position() == look->GunPosition);
  // Compared as an angle and not component by component, because a quaternion and its negative are
  // the same rotation and rounding can shift the components.
  EXPECT_LT(Quaternion::Angle(look->transform()->rotation(), look->GunRotation), 0.01f);
  look->SwipePosition(7);
  EXPECT_TRUE(look->transform()->position() == look->GunPosition) << "any non-zero value is the rifle pose";
}

TEST_F(Presentation, ThePreviewCameraDrawsIntoItsWindowOnlyWhileTheWindowShows) {
  // The screen size is global state, so the test sets it before building the canvas and puts 1280
  // by 720 back at its end. Leaving it changed would carry over into later tests.
  Input::SetScreenSize(2340, 1080);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* window = GameObject::Create("Preview", canvas->transform());
  // Hidden while it is being built, so the view already has its camera when the window is first
  // shown.
  window->SetActive(false);
  window->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}, {600, 400});
  auto* cam = GameObject::Create("Preview Camera")->AddComponent<Camera>();
  // Starts off, so finding it enabled after the frame proves that showing the window switched it
  // on.
  cam->SetEnabled(false);
  window->AddComponent<ShopPreviewView>()->previewCamera = cam;
  window->SetActive(true);
  app->Frame();
  EXPECT_TRUE(cam->enabled());
  // Canvas units are screen pixels at 1080 high: the window spans 1170 + 300 +- 300, 540 + 100 +- 200.
  EXPECT_NEAR(cam->rect.x, 1170.0f / 2340.0f, 1e-4f);
  // The camera's rect is in fractions of the screen, so 600 of 2340 pixels is about 0.256. The
  // left edge above is 1170 + 300 - 300 = 1170 pixels, which is 0.5.
  EXPECT_NEAR(cam->rect.width, 600.0f / 2340.0f, 1e-4f);
  // 540 + 100 - 200 = 440 pixels, about 0.407 of the height.
  EXPECT_NEAR(cam->rect.y, 440.0f / 1080.0f, 1e-4f);
  EXPECT_NEAR(cam->rect.height, 400.0f / 1080.0f, 1e-4f);
  window->SetActive(false);
  // No frame runs between hiding the window and this check, so the camera has to go off with the
  // hide itself and not in a later update.
  EXPECT_FALSE(cam->enabled());
  Input::SetScreenSize(1280, 720);
}

TEST_F(Presentation, TheArmouryCoversTheBriefingAndSwitchesPages) {
  GameObject* briefing = GameObject::Create("Briefing");
  GameObject* page = Panel("Armoury");
  GameObject* rifles = GameObject::Create("Rifles", page->transform());
  GameObject* badgePage = GameObject::Create("Badges", page->transform());
  auto* look = GameObject::Create("Preview Rig")->AddComponent<LookShopModel>();
  // The two poses differ only in depth, 2 against 1, which is enough to tell which one a page
  // selected.
  look->GunPosition = Vector3(0, -300, 2);
  look->CustomPosition = Vector3(0, -300, 1);
  auto* armoury = GameObject::Create("Shop")->AddComponent<ArmouryPanel>();
  armoury->Page = page;
  armoury->Briefing = briefing;
  armoury->RiflePage = rifles;
  armoury->BadgePage = badgePage;
  armoury->Popups = {guns->PurchaseSucces};
  armoury->_gunShop = guns;
  armoury->_badgeShop = badges;
  armoury->_lookShopModel = look;
  // Both rollers start at 0 and no frame runs after Open, so the balances can read 1234 and 7 only
  // if they are set directly.
  armoury->CashNumber = Roller(0);
  armoury->GoldNumber = Roller(0);
  PlayerData::SetCash(1234);
  PlayerData::SetGold(7);
  Spawn();
  // Stands for a result panel left over from an earlier purchase; it is listed in Popups, and
  // opening the page has to hide it.
  guns->PurchaseSucces->SetActive(true);

  armoury->Open();
  EXPECT_TRUE(armoury->isOpen());
  EXPECT_FALSE(briefing->activeSelf());
  EXPECT_EQ(armoury->CashNumber->numberText->text, "1234") << "at once, with no roll";
  EXPECT_EQ(armoury->GoldNumber->numberText->text, "7");
  EXPECT_FALSE(guns->PurchaseSucces->activeSelf());
  EXPECT_TRUE(rifles->activeSelf() && !badgePage->activeSelf());
  // Opening lands on the rifle page, which goes with the rifle pose; the badge page goes with the
  // custom pose.
  EXPECT_TRUE(look->transform()->position() == look->GunPosition);

  armoury->ShowBadges();
  EXPECT_TRUE(badgePage->activeSelf() && !rifles->activeSelf());
  EXPECT_TRUE(look->transform()->position() == look->CustomPosition);
  // The fixture saves 100 as the equipped badge, which matches none of the three, so the preview
  // falls back to badge 0. The player's own holder stays empty, since a preview does not equip.
  EXPECT_EQ(Visible(previewBadges), std::vector<int>{0}) << "with no badge equipped the first is previewed";
  EXPECT_TRUE(Visible(playerBadges).empty());

  armoury->Close();
  EXPECT_FALSE(armoury->isOpen());
  EXPECT_TRUE(briefing->activeSelf());
}

TEST_F(Presentation, TheSkyTurnsByTheSavedMission) {
  RenderSettings::skybox = Material::Sky(Color::blue, Color::white, Color::gray);
  struct Case {
    int mission;
    float rotation;
    bool warns;
    int entries = 9;  // rotations in the scene's table, for missions 0 to entries - 1
  };
  // A saved 9 is out of range and reads as mission 1; a table too short for the mission warns.
  for (const Case& c : {Case{0, 10, false}, Case{3, 40, false}, Case{8, 90, false}, Case{9, 20, false},
                        Case{3, 0, true, 3}}) {
    SCOPED_TRACE(c.mission);
    // The cases share one material. Without this reset the last case, which expects no change,
    // would read the 20 left by the case before it.
    RenderSettings::skybox->SetFloat("_Rotation", 0.0f);
    GameManager::SetMissionCount(c.mission);
    auto* sky = GameObject::Create("Sky")->AddComponent<SkyBoxRotation>();
    // Entry m holds 10 * (m + 1), so mission 3 gives 40 and mission 8 gives 90. A saved 9 reads as
    // mission 1 and gives 20.
    for (int m = 0; m < c.entries; ++m) sky->SkyRotate.push_back(10.0f * static_cast<float>(m + 1));
    LogCapture log;
    app->Frame();
    EXPECT_FLOAT_EQ(RenderSettings::skybox->GetFloat("_Rotation"), c.rotation);
    // With three entries the table covers missions 0 to 2, so mission 3 finds nothing: the
    // rotation stays 0 and the warning appears.
    EXPECT_EQ(log.Contains("no sky rotation", LogType::Warning), c.warns);
  }
  // The skybox is global, so it is put back for the tests that follow.
  RenderSettings::Reset();
}

TEST_F(Presentation, APropKeepsTheLookItDrewWhenEnabledAgain) {
  std::vector<std::shared_ptr<Material>> looks;
  for (int i = 0; i < 8; ++i) looks.push_back(Material::Lit(Color(0.1f * static_cast<float>(i), 0.5f, 0.5f)));
  // A second draw from eight looks could repeat the first by chance, so one seed would prove
  // little. Fixed seeds also make a failure repeatable.
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    Random::InitState(seed);
    GameObject* prop = GameObject::Create("Container");
    // The prop is inactive until its list of looks is filled, because the look is drawn when it is
    // enabled.
    prop->SetActive(false);
    auto* r = prop->AddComponent<MeshRenderer>();
    prop->AddComponent<ReplaceMaterial>()->Replace = looks;
    prop->SetActive(true);
    // A plain pointer is enough to compare identity, since the looks vector keeps every material
    // alive.
    Material* first = r->sharedMaterial();
    ASSERT_NE(first, nullptr);
    for (int again = 0; again < 4; ++again) {
      prop->SetActive(false);
      prop->SetActive(true);
    }
    EXPECT_EQ(r->sharedMaterial(), first);
    // The component is expected to be off after its draw, which is what lets the prop be hidden
    // and shown again without a new look.
    EXPECT_FALSE(prop->GetComponent<ReplaceMaterial>()->enabled());
  }
}

TEST_F(Presentation, TheTableGeneratorContinuesWhereItStoppedUntilCleared) {
  auto* tool = GameObject::Create("Table Tool")->AddComponent<ShopSetup>();
  tool->_gunShop = guns;
  tool->Change = true;
  app->Frame();
  EXPECT_FALSE(tool->Change);
  // Each price is 6250 above the one before, so the value waiting after four records is 35050 +
  // 6250 = 41300.
  const std::vector<int> firstPrices = {16300, 22550, 28800, 35050};
  for (int i = 0; i < 4; ++i) {
    const GunsList& r = guns->_GunList[static_cast<size_t>(i)];
    EXPECT_EQ(r.Price, firstPrices[static_cast<size_t>(i)]);
    EXPECT_FLOAT_EQ(r.Damage, 40.0f + 2.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(r.Magazine, 6.0f + static_cast<float>(i));
    // Unlock levels run -3, -2, -1, 0 over the four records.
    EXPECT_EQ(r.UnlockLevel, i - 3);
  }
  EXPECT_EQ(tool->Price, 41300);
  // The fire rate grows by a random step of 4 to 7 for each record, so after four records it lies
  // between 466 and 478. Only the bounds can be checked.
  EXPECT_GE(tool->FireRate, 450 + 4 * 4);
  EXPECT_LE(tool->FireRate, 450 + 4 * 7);

  // Raised by hand so that the second run meets the limit: the records get 11, 12, 12 and 12.
  tool->Magazine = 11;
  tool->Change = true;
  app->Frame();
  EXPECT_EQ(guns->_GunList[0].Price, 41300) << "the second run starts where the first ended";
  // Damage carries on as well: 40 + 4 * 2 = 48.
  EXPECT_FLOAT_EQ(guns->_GunList[0].Damage, 48.0f);
  EXPECT_FLOAT_EQ(guns->_GunList[0].Magazine, 11.0f);
  EXPECT_FLOAT_EQ(guns->_GunList[1].Magazine, 12.0f);
  EXPECT_FLOAT_EQ(guns->_GunList[3].Magazine, 12.0f) << "magazines hold at 12";

  // Clearing empties the records and also returns the tool's running values to their starting
  // constants, so a later run begins from the start again.
  tool->Clear = true;
  app->Frame();
  EXPECT_EQ(guns->_GunList[2].Price, 0);
  EXPECT_FLOAT_EQ(guns->_GunList[2].Damage, 0.0f);
  EXPECT_EQ(tool->Price, ShopSetup::kPrice);
  EXPECT_EQ(tool->Magazine, ShopSetup::kMagazine);
}

TEST_F(Presentation, TheArtToolGivesEachRecordItsPositionIconAndSkin) {
  // A marker that matches no position in a table of four, so a record the tool did not touch can
  // be recognised.
  for (GunsList& r : guns->_GunList) r.ID = 9;
  auto* tool = GameObject::Create("Art Tool")->AddComponent<StoreSetupEditorMode>();
  tool->_GunsShop = guns;
  // The lists differ in length on purpose: two materials, three icons and four rifles. The
  // shortest one decides how many records are filled.
  tool->AllMaterial = {Material::Lit(Color::red), Material::Lit(Color::green)};
  tool->ModelSprite = {"a.png", "b.png", "c.png"};
  app->Frame();
  EXPECT_EQ(guns->_GunList[0].ID, 9) << "idle until its flag is set";
  tool->change = true;
  app->Frame();
  EXPECT_FALSE(tool->change);
  EXPECT_EQ(guns->_GunList[1].ID, 1);
  EXPECT_EQ(guns->_GunList[1].Icon, "b.png");
  EXPECT_EQ(guns->_GunList[1].Skin, tool->AllMaterial[1]);
  // Record 2 has an icon waiting but no material, and its ID is left alone too.
  EXPECT_EQ(guns->_GunList[2].ID, 9) << "beyond the materials nothing changes";
}

}  // namespace
}  // namespace sl::game::test
