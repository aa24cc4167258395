/*
 * Sets up the scene and the saved values that the shop tests share, and gives them short ways to
 * drive the shops and read the outcome. The constructor writes the store first, then builds the
 * player, the weapon shop and the badge shop in that order, because each shop links to parts of
 * the player. A test then adjusts the store or the shops, calls Spawn to refresh them and wire the
 * buttons, and presses buttons through the row accessors. The results are read back from the
 * objects, the store and the analytics file. Scene objects are held as plain pointers that the
 * fixture never deletes.
 */
#pragma once
// A small armoury built in code: a weapon shop with four rifles (unlock levels 1, 1, 2, 3) and a
// badge shop with three badges, a row per record with its buttons, the preview rifle with its
// skin slot and badge holder, the spawned player (inactive, as at spawn) with its rifle, shot
// and badge holder, and the intro character's rifle. The store starts as the first run leaves
// it: level 1, rifle 0 owned and equipped, no badge.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/AnalyticsSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ai/CharacterEvent.h"
#include "game/ai/LookCordinat.h"
#include "game/progress/PlayerData.h"
#include "game/shop/RegisterShopTypes.h"
#include "game/shop/BadgeButton.h"
#include "game/shop/BadgeShop.h"
#include "game/shop/GunsButton.h"
#include "game/shop/GunsShop.h"
#include "game/shop/ShopStore.h"
#include "game/shop/StoreBadge.h"
#include "game/shop/StoreModel.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "tests/game/GameFixture.h"

namespace sl::game::test {

// One line of the rifle table below. The table fills it by position, so the order of the fields
// must match the order of its numbers.
struct RifleRow {
  int unlock;
  int price;
  float damage;
  float magazine;
};

// An unset reference counts as hidden and is not followed. Only the object's own flag is read, so
// a hidden parent does not make its child count as hidden.
inline bool Shown(const ObjectRef<Button>& b) { return b && b->gameObject()->activeSelf(); }
inline bool Shown(const ObjectRef<GameObject>& go) { return go && go->activeSelf(); }
inline bool Shown(const ObjectRef<Text>& t) { return t && t->gameObject()->activeSelf(); }

class ShopTest : public sl::test::GameFixture {
 protected:
  // The position is also the rifle's ID. At level 1 only rifle 1 is for sale, since rifle 0 is
  // owned and the others unlock later. The 52.9 has a fraction so that a test can see it dropped
  // when the damage is applied.
  static constexpr RifleRow kRifles[] = {{1, 0, 40.0f, 6.0f}, {1, 900, 52.9f, 7.0f}, {2, 1400, 67.0f, 9.0f},
                                         {3, 1800, 88.0f, 11.0f}};
  static constexpr int kBadgePrices[] = {6, 8, 10};

  ShopTest() {
    // Comes before the Build calls, which add components of the shop's types.
    RegisterShopTypes();
    analyticsFile = dir + "/analytics.jsonl";
    AnalyticsSystem::Get().SetFile(analyticsFile);
    // The time scale is static, so a value left by an earlier test would otherwise change how far
    // the timed tests run.
    Time::timeScale = 1.0f;
    PlayerData::SetLevel(1);
    ShopStore::SetWeaponOwned(0);
    ShopStore::SetEquippedWeapon(0);
    // 100 means that no badge is equipped; the badges here are numbered 0 to 2.
    ShopStore::SetEquippedBadge(100);
    // The player has to come first: the weapon shop takes playerModel and looks up the intro
    // character, and the badge shop takes playerBadges. Built later, those links would still be
    // null.
    BuildPlayer();
    BuildWeaponShop();
    BuildBadgeShop();
  }

  // A panel object that starts hidden.
  static GameObject* Panel(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    return go;
  }
  static Button* NewButton(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<Button>();
  }
  static Text* NewText(const std::string& name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Text>();
  }
  static MeshRenderer* NewRenderer(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<MeshRenderer>();
  }

  void BuildPlayer() {
    GameObject* player = GameObject::Create("Player");
    // Switched off before its components are added and never switched on here, so the shops have
    // to reach the rifle and the shot on an inactive player.
    player->SetActive(false);
    playerModel = player->AddComponent<StoreModel>();
    playerModel->_meshRender = NewRenderer("Receiver", player->transform());
    // A second renderer beside the receiver, so a test can tell whether a skin reaches the extra
    // parts too.
    playerModel->SkinParts.emplace_back(NewRenderer("Stock", player->transform()));
    shooting = player->AddComponent<PlayerShooting>();
    GameObject* pivot = GameObject::Create("Pivot", player->transform());
    rifle = pivot->AddComponent<SniperScriptLPFP>();
    // Aims at the pivot, the child object that carries the rifle component, and not at the player
    // itself.
    player->AddComponent<LookCordinat>()->targetX = pivot->transform();
    playerBadges = Holder(player->transform(), 3);

    // BuildWeaponShop finds this object by its exact name, so the two strings must change
    // together.
    GameObject* character = GameObject::Create("Sniper Character");
    characterRifle = NewRenderer("Rifle", character->transform());
    // The shop needs the component to refer to, but it is switched off so that it does not act by
    // itself when a test runs frames.
    character->AddComponent<CharacterEvent>()->SetEnabled(false);
  }

  // Adds the badge component to the parent's object and hangs the items under a separate child.
  // Hiding that child therefore hides the badges and leaves the component's own object active or
  // inactive as it was.
  StoreBadge* Holder(Transform* parent, int items) {
    GameObject* holder = GameObject::Create("Badge Holder", parent);
    auto* badge = parent->gameObject()->AddComponent<StoreBadge>();
    badge->BadgeParrent = holder;
    for (int i = 0; i < items; ++i) {
      GameObject* item = GameObject::Create("Badge " + std::to_string(i), holder->transform());
      // Every item and the holder itself start hidden, so a badge counts as visible only after a
      // shop has shown both.
      item->SetActive(false);
      badge->BadgeItems.emplace_back(item);
    }
    holder->SetActive(false);
    return badge;
  }

  void BuildWeaponShop() {
    GameObject* go = GameObject::Create("Weapon Shop");
    guns = go->AddComponent<GunsShop>();
    GameObject* preview = GameObject::Create("Preview Rifle");
    previewModel = preview->AddComponent<StoreModel>();
    previewModel->_meshRender = NewRenderer("Receiver", preview->transform());
    guns->StoreModel = previewModel;
    guns->StoreModelPlayer = playerModel;
    // The result of Find is used without a check, so BuildPlayer must already have created the
    // character.
    guns->_CharacterEvent = GameObject::Find("Sniper Character")->GetComponent<CharacterEvent>();
    guns->Damage = NewText("Damage");
    guns->Magazine = NewText("Magazine");
    guns->FireRate = NewText("Fire Rate");
    guns->ZoomInSpeed = NewText("Zoom");
    guns->PreviewName = NewText("Preview Name");
    guns->PurchaseFailedPanel = Panel("Rifle Failed");
    guns->PurchaseSucces = Panel("Rifle Bought");
    // The count must match kRifles. Record i and row i are added in the same pass, which keeps
    // each row at the position of its rifle.
    for (int i = 0; i < 4; ++i) {
      const RifleRow& d = kRifles[i];
      GunsList r;
      r.ID = i;
      r.UnlockLevel = d.unlock;
      r.Name = "Rifle " + std::to_string(i);
      r.Icon = "textures/rifle" + std::to_string(i) + ".png";
      r.Damage = d.damage;
      r.Magazine = d.magazine;
      // Rifle 3 gets 450 + 5 * 3 = 465.
      r.FireRate = 450.0f + 5.0f * static_cast<float>(i);
      // The half is there to show that this statistic keeps its fraction: rifle 0 reads 480.5.
      r.ZoomInSpeed = 480.5f + static_cast<float>(i);
      r.Price = d.price;
      // Each rifle gets a material object of its own, so tests can recognise a skin by comparing
      // pointers.
      r.Skin = Material::Lit(Color(0.1f * static_cast<float>(i + 1), 0.2f, 0.3f));
      guns->_GunList.push_back(r);
      guns->GunsButton.emplace_back(Row(i));
    }
  }

  GunsButton* Row(int i) {
    GameObject* go = GameObject::Create("Rifle Row " + std::to_string(i));
    auto* row = go->AddComponent<GunsButton>();
    Transform* t = go->transform();
    row->MainIcon = GameObject::Create("Icon", t)->AddComponent<Image>();
    row->PricePanel = GameObject::Create("Price Panel", t);
    row->RentPanel = GameObject::Create("Rent Panel", t);
    row->UnlockIcon = GameObject::Create("Lock", t);
    row->UnlockText = NewText("Lock Text", t);
    row->PriceText = NewText("Price", t);
    row->Name = NewText("Name", t);
    // This button sits on the row object itself, while the others are children that can be hidden
    // one by one without hiding the row.
    row->ListButton = go->AddComponent<Button>();
    row->Buy = NewButton("Buy", t);
    row->Eguip = NewButton("Equip", t);
    row->Rent = NewButton("Rent", t);
    row->Eguipped = NewButton("Equipped", t);
    return row;
  }

  void BuildBadgeShop() {
    GameObject* go = GameObject::Create("Badge Shop");
    badges = go->AddComponent<BadgeShop>();
    GameObject* preview = GameObject::Create("Preview Holder");
    // A second holder, apart from the player's, so a test can tell a previewed badge from a worn
    // one.
    previewBadges = Holder(preview->transform(), 3);
    badges->_StoreBadge = previewBadges;
    badges->_StoreBadgePlayer = playerBadges;
    badges->PurchaseFailedPanel = Panel("Badge Failed");
    badges->PurchaseSucces = Panel("Badge Bought");
    for (int i = 0; i < 3; ++i) {
      // Filled by position, with the ID equal to the index, so the price of badge i is
      // kBadgePrices[i].
      badges->_BadgeList.push_back({i, "Badge " + std::to_string(i), "textures/badge.png", kBadgePrices[i], 0});
      GameObject* row = GameObject::Create("Badge Row " + std::to_string(i));
      auto* b = row->AddComponent<BadgeButton>();
      Transform* t = row->transform();
      b->MainIcon = GameObject::Create("Icon", t)->AddComponent<Image>();
      b->PricePanel = GameObject::Create("Price Panel", t);
      b->PriceText = NewText("Price", t);
      b->Name = NewText("Name", t);
      b->ListButton = row->AddComponent<Button>();
      b->Buy = NewButton("Buy", t);
      b->Eguip = NewButton("Equip", t);
      b->Eguipped = NewButton("Equipped", t);
      badges->_BadgeButton.emplace_back(b);
    }
  }

  // Refreshes both shops, as the level controller does at spawn, and lets the rows wire their buttons.
  void Spawn() {
    guns->Setup();
    badges->Setup();
    // The frame comes after both refreshes and has to run before a test presses a row's button.
    app->Frame();
  }

  // There is no range check, so the index must be that of an existing row; rows added by a test
  // count as well.
  GunsButton& rifleRow(int i) { return *guns->GunsButton[static_cast<size_t>(i)]; }
  BadgeButton& badgeRow(int i) { return *badges->_BadgeButton[static_cast<size_t>(i)]; }
  static Material* MaterialOf(Renderer* r) { return r->sharedMaterial(); }
  // Borrowed from the record, which shares ownership of the material, so the pointer is good for
  // as long as something still holds that skin.
  Material* Skin(int i) const { return guns->_GunList[static_cast<size_t>(i)].Skin.get(); }

  // The badges shown on a holder (nothing when the holder itself is hidden).
  static std::vector<int> Visible(const StoreBadge* h) {
    std::vector<int> out;
    // An item's own flag can stay set while its holder is hidden, so the holder has to be checked
    // first.
    if (!h->BadgeParrent->activeSelf()) return out;
    for (int i = 0; i < h->itemCount(); ++i)
      if (h->BadgeItems[static_cast<size_t>(i)]->activeSelf()) out.push_back(i);
    return out;
  }

  // The analytics events so far: (content type, item id), in order.
  std::vector<std::pair<std::string, std::string>> Events() {
    // Events may still be waiting in memory, so they are written out before the file is read.
    AnalyticsSystem::Get().Flush();
    std::vector<std::pair<std::string, std::string>> out;
    // If the file does not exist the loop never starts and the list is empty, which is the result
    // a test with no events expects.
    std::ifstream in(analyticsFile);
    std::string line;
    while (std::getline(in, line)) {
      // The last argument turns exceptions off, so a line that is not valid JSON comes back as
      // discarded and is skipped.
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded() || !j.contains("params")) continue;
      const auto& p = j["params"];
      // Events without both fields are left out, so other kinds of event do not disturb an exact
      // comparison of the list.
      if (p.contains("content_type") && p.contains("item_id"))
        out.emplace_back(p["content_type"].get<std::string>(), p["item_id"].get<std::string>());
    }
    return out;
  }

  std::string analyticsFile;
  // This pointer and those below are filled by the Build calls in the constructor, so they are set
  // before a test body starts.
  GunsShop* guns = nullptr;
  BadgeShop* badges = nullptr;
  StoreModel* previewModel = nullptr;
  StoreModel* playerModel = nullptr;
  StoreBadge* previewBadges = nullptr;
  StoreBadge* playerBadges = nullptr;
  PlayerShooting* shooting = nullptr;
  SniperScriptLPFP* rifle = nullptr;
  MeshRenderer* characterRifle = nullptr;
};

}  // namespace sl::game::test
