// The shipped Game scene's armoury, headless: opened from the briefing, its rows at the first
// run, a purchase and an equip through its buttons, and the bought rifle in the next mission.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RegisterGameTypes.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "game/ai/CharacterEvent.h"
#include "game/ai/EnemyHealth.h"
#include "game/mission/InGame.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/shop/StoreModel.h"
#include "game/weapon/KillCamera.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "game/progress/PlayerData.h"
#include "game/progress/StartupSceneManager.h"
#include "game/shop/ArmouryPanel.h"
#include "game/shop/BadgeShop.h"
#include "game/shop/GunsButton.h"
#include "game/shop/GunsShop.h"
#include "game/shop/ShopStore.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

// Gives each test registered types, the shipped content and a first-run profile, but no scene. A
// test can therefore set the cash before it calls Load. The helpers reach the interface by
// component type or by path, and press buttons as a player would.
class Armoury : public test::GameFixture {
 protected:
  Armoury() {
    RegisterGameTypes();
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    StartupSceneManager::FirstRunSetup();
  }
  // The override is static and outlives the fixture, so it is cleared to keep later tests in the
  // same process from starting on a mission chosen here.
  ~Armoury() override { LevelController_Korvid::runMissionOverride = 0; }

  // Loads the Game scene for mission 1 and waits for the briefing.
  void Load() {
    // Set ahead of LoadScene so that the mission is already chosen while the scene starts.
    LevelController_Korvid::runMissionOverride = 1;
    SceneManager::LoadScene("Game");
    app->RunFor(2.0f);
    ASSERT_NE(LevelController_Korvid::instance.get(), nullptr);
  }

  // Returns the first match in the world's object order, or null. It suits components of which any
  // instance will do, or of which the scene has one.
  template <class T>
  static T* Find() {
    for (GameObject* go : World::Current().Objects())
      if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
  }
  // The path is relative to the parentless object named "Armoury Canvas", so "Armoury/Back" means
  // Armoury Canvas/Armoury/Back. A path that isn't found records a failure and gives null, which
  // ButtonAt passes on and Tap turns into a fatal check.
  static GameObject* ById(const std::string& path) {
    for (GameObject* go : World::Current().Objects())
      if (!go->transform()->parent() && go->name() == "Armoury Canvas")
        if (Transform* t = go->transform()->Find(path)) return t->gameObject();
    ADD_FAILURE() << "no " << path;
    return nullptr;
  }
  // Both checks return before the press, so a missing or hidden button is reported and not
  // pressed. The frame afterwards lets the scene react before the caller looks at it.
  void Tap(Button* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << b->gameObject()->name() << " is hidden";
    b->Press();
    app->Frame();
  }
  static Button* ButtonAt(GameObject* go) { return go ? go->GetComponent<Button>() : nullptr; }
  // An unset reference counts as hidden, as does a button whose parent is inactive.
  static bool Shown(const ObjectRef<Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
};

TEST_F(Armoury, TheBriefingOpensTheArmouryWithTheFirstRunsRows) {
  PlayerData::SetCash(1234);
  // Capturing starts before Load so that the check at the end also covers messages logged while
  // the scene loads.
  LogCapture log;
  Load();
  auto* armoury = Find<ArmouryPanel>();
  auto* guns = Find<GunsShop>();
  ASSERT_TRUE(armoury && guns);
  // Rows 0 and 3 are indexed directly below.
  ASSERT_GE(guns->GunsButton.size(), 4u);
  EXPECT_FALSE(armoury->isOpen());
  GameObject* briefing = armoury->Briefing.get();
  ASSERT_TRUE(briefing && briefing->activeInHierarchy());

  GameObject* open = nullptr;
  // Searched for under the briefing because ById only looks inside the armoury's own canvas.
  for (Button* b : briefing->GetComponentsInChildren<Button>())
    if (b->gameObject()->name() == "Armoury") open = b->gameObject();
  Tap(ButtonAt(open));
  EXPECT_TRUE(armoury->isOpen());
  EXPECT_FALSE(briefing->activeInHierarchy());
  EXPECT_EQ(ById("Armoury/Cash/Amount")->GetComponent<Text>()->text, "1234");

  // Row 0 is the rifle a new profile already owns and carries, so it offers neither purchase nor
  // equipping.
  GunsButton& starter = *guns->GunsButton[0];
  EXPECT_TRUE(Shown(starter.Eguipped));
  EXPECT_FALSE(Shown(starter.Buy) || Shown(starter.Eguip));
  // Buttons and _GunList share an index. A new player is at level 1: a rifle with UnlockLevel 1
  // shows Buy and no level text, while one with UnlockLevel 3 hides Buy and reads "Level 3".
  for (size_t i = 1; i < guns->GunsButton.size(); ++i) {
    GunsButton& row = *guns->GunsButton[i];
    const GunsList& r = guns->_GunList[i];
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(Shown(row.Buy), r.UnlockLevel <= 1);
    EXPECT_EQ(row.UnlockText->gameObject()->activeInHierarchy(), r.UnlockLevel > 1);
    if (r.UnlockLevel > 1) {
      EXPECT_EQ(row.UnlockText->text, "Level " + std::to_string(r.UnlockLevel));
    }
    EXPECT_FALSE(row.MainIcon->sprite.empty());
  }
  EXPECT_EQ(guns->PreviewName->text, guns->_GunList[0].Name);

  Tap(guns->GunsButton[3]->ListButton.get());
  EXPECT_EQ(guns->PreviewName->text, guns->_GunList[3].Name) << "a locked rifle can be looked at";
  Tap(ButtonAt(ById("Armoury/Badges")));
  EXPECT_TRUE(armoury->showingBadges());
  Tap(ButtonAt(ById("Armoury/Back")));
  EXPECT_FALSE(armoury->isOpen());
  EXPECT_TRUE(briefing->activeInHierarchy());
  // Relies on the order of LogType: values below Warning pass, and Warning or anything numbered
  // above it fails with its text.
  for (const auto& line : log.lines()) EXPECT_LT(static_cast<int>(line.type), static_cast<int>(LogType::Warning)) << line.text;
}

TEST_F(Armoury, ARifleIsBoughtAndEquippedThroughItsRow) {
  Load();
  auto* guns = Find<GunsShop>();
  auto* armoury = Find<ArmouryPanel>();
  ASSERT_TRUE(guns && armoury);
  // A copy, so the checks after the purchase compare with the values the row had before it.
  const GunsList rifle = guns->_GunList[1];
  // Exactly the price, so the purchase must be allowed at equality and must leave 0.
  PlayerData::SetCash(rifle.Price);
  armoury->Open();
  app->Frame();
  GunsButton& row = *guns->GunsButton[1];
  Tap(row.Buy.get());
  EXPECT_TRUE(ShopStore::WeaponOwned(1));
  EXPECT_EQ(PlayerData::Cash(), 0);
  EXPECT_TRUE(guns->PurchaseSucces->activeInHierarchy());
  EXPECT_EQ(guns->PurchasedName->text, rifle.Name);
  // The stored cash is already 0 right after the tap, but the label counts down to it over time
  // and is read only once that has had 1.1 s.
  app->RunFor(1.1f);
  EXPECT_EQ(ById("Armoury/Cash/Amount")->GetComponent<Text>()->text, "0") << "the balance rolled down";
  Tap(ButtonAt(ById("Armoury/Rifle Bought/Window/OK")));
  EXPECT_FALSE(guns->PurchaseSucces->activeInHierarchy());
  // Buying and equipping are separate steps, each with its own button on the row.
  Tap(row.Eguip.get());
  EXPECT_EQ(ShopStore::EquippedWeapon(), 1);
  EXPECT_TRUE(Shown(row.Eguipped));
}

TEST_F(Armoury, TheBoughtRifleHitsWithItsDamageAndLoadsItsMagazineInTheNextMission) {
  PlayerData::SetCash(1000);
  Load();
  auto* guns = Find<GunsShop>();
  ASSERT_NE(guns, nullptr);
  // Held by value because it is still needed after the relaunch and the second scene load, past
  // which guns must not be used.
  const GunsList scout = guns->_GunList[1];
  // The cash had to be set before the list could be read, so this ties the literal 1000 to the
  // shipped price; a changed price stops the test here and not at a puzzling later check.
  ASSERT_EQ(scout.Price, 1000);
  Find<ArmouryPanel>()->Open();
  app->Frame();
  Tap(guns->GunsButton[1]->Buy.get());
  Tap(ButtonAt(ById("Armoury/Rifle Bought/Window/OK")));
  Tap(guns->GunsButton[1]->Eguip.get());
  Tap(ButtonAt(ById("Armoury/Back")));
  app->Frame();
  Relaunch();  // what the store kept, read back from its file
  EXPECT_EQ(PlayerPrefs::GetInt("_Status1", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("cash", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("_Eguipped", 0), 1);
  // Repeats the constructor's registration and install for the relaunched application, but not
  // FirstRunSetup, since the saved profile is what is being tested.
  RegisterGameTypes();
  ASSERT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));

  // The next mission: the rifle comes loaded with the Scout's magazine and its shots hit for its damage.
  LevelController_Korvid::runMissionOverride = 2;
  // Loaded directly because Load always picks mission 1.
  SceneManager::LoadScene("Game");
  app->RunFor(2.0f);
  ASSERT_NE(KillCamera::instance(), nullptr);
  // Leaves the opening view; the player's object is expected to be active half a second later.
  KillCamera::instance()->StartGame();
  app->RunFor(0.5f);
  GameObject* player = LevelController_Korvid::instance->Player->gameObject();
  ASSERT_TRUE(player->activeInHierarchy());
  auto* rifle = player->GetComponentInChildren<SniperScriptLPFP>();
  auto* shooting = player->GetComponent<PlayerShooting>();
  ASSERT_TRUE(rifle && shooting);
  // The list's number is cut to a whole one, and both the magazine's size and the rounds now in it
  // must match.
  EXPECT_EQ(rifle->ammo, static_cast<int>(scout.Magazine));
  EXPECT_EQ(rifle->currentAmmo, static_cast<int>(scout.Magazine));
  EXPECT_EQ(rifle->weaponName, scout.Name);
  EXPECT_EQ(player->GetComponent<StoreModel>()->_meshRender->sharedMaterial(), scout.Skin.get());
  CharacterEvent* sniper = Find<CharacterEvent>();
  ASSERT_TRUE(sniper && sniper->RifleRenderer());
  EXPECT_EQ(sniper->RifleRenderer()->sharedMaterial(), scout.Skin.get()) << "the intro sniper carries it too";

  ASSERT_FALSE(InGame::instance->AllSpawnEnemy.empty());
  Transform* soldier = InGame::instance->AllSpawnEnemy[0].get();
  auto* health = soldier->GetComponent<EnemyHealth>();
  Transform* chest = soldier->GetComponent<Animator>()->GetBoneTransform(HumanBodyBones::Chest);
  ASSERT_TRUE(health && chest);
  // The shot starts 2 units in front of the soldier's chest and looks straight back at it, so the
  // hit doesn't depend on the player's position, aim or anything standing between them.
  Transform* origin = shooting->shotOrigin.get();
  origin->SetPosition(chest->position() + soldier->forward() * 2.0f);
  origin->LookAt(chest->position(), Vector3::up);
  shooting->Shoot();
  // Damage loses its fraction before it is taken from a full 100: a Damage of 45.7 would leave 55,
  // not 54.3.
  EXPECT_FLOAT_EQ(health->health, 100.0f - static_cast<float>(static_cast<int>(scout.Damage)));
}

}  // namespace
}  // namespace sl::game
