// Every screen of the game at three phone sizes, headless: the menu and its panels (in English
// and in Turkish), the loading screen, the briefing, play at the hip and through the scope, the
// hit feedback, and every panel of each scene's UI tree (an inactive element that fills the
// screen and holds a control), each panel on its own (a settings panel on each of its pages),
// and play in the left-handed layout with large buttons. Each must read: no two texts or controls overlap, none leaves the screen
// or its own rectangle, no text is below 3 % of the screen height, labels sit on their buttons,
// panels' buttons are large.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/services/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFlash.h"
#include "engine/ui/UiSystem.h"
#include "game/RegisterGameTypes.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/SettingsApplier.h"
#include "game/progress/SettingsPanel.h"
#include "tests/game/GameFixture.h"
#include "tests/integration/ScreenLayout.h"

namespace sl::game {
namespace {

struct Size {
  int w, h;
};
// A 16:9 phone, a 20:9 phone at a low resolution, a 19.5:9 phone at its own.
const std::vector<Size> kSizes = {{1280, 720}, {1600, 720}, {2340, 1080}};

class ScreenLayoutTest : public test::GameFixture {
 protected:
  ScreenLayoutTest() {
    RegisterGameTypes();
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
  }

  // Checks what is on the screen now.
  void Expect(const std::string& screen) {
    SCOPED_TRACE(screen);
    test::ScreenLayout layout;
    EXPECT_FALSE(layout.items.empty()) << "nothing on the screen";
    for (const std::string& e : layout.Check()) ADD_FAILURE() << e;
  }

  // The active button whose label reads `label`.
  static Button* ButtonLabelled(const std::string& label) {
    for (GameObject* go : World::Current().Objects()) {
      if (!go->activeInHierarchy()) continue;
      Button* b = go->GetComponent<Button>();
      if (!b) continue;
      for (Text* t : go->GetComponentsInChildren<Text>())
        if (t->text == label) return b;
    }
    return nullptr;
  }
  void Press(const std::string& label) {
    Button* b = ButtonLabelled(label);
    ASSERT_NE(b, nullptr) << "no " << label << " button";
    b->Press();
  }

  // Inactive elements of screen canvases that fill their parent and hold a control: the panels.
  static std::vector<GameObject*> Panels() {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Current().Objects()) {
      if (go->activeSelf() || !go->transform()->parent()) continue;
      const RectTransform* rt = go->GetComponent<RectTransform>();
      if (!rt || !(rt->anchorMin == Vector2::zero) || !(rt->anchorMax == Vector2::one)) continue;
      Canvas* c = rt->canvas();
      if (!c || c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
      if (go->GetComponentsInChildren<Selectable>(true).empty()) continue;
      out.push_back(go);
    }
    return out;
  }
  // Shows each panel of the scene on its own (everything else on the screen put away for the
  // check: a panel opens over the screen it belongs to, which need not be this one) and checks it.
  void ExpectEveryPanel(const std::string& scene) {
    for (GameObject* panel : Panels()) {
      if (!panel->transform()->parent()->gameObject()->activeInHierarchy()) continue;
      std::vector<GameObject*> hidden = Others(panel);
      for (GameObject* go : hidden) go->SetActive(false);
      UiSystem* ui = UiSystem::Get();
      const bool controls = ui->showTouchControls;
      ui->showTouchControls = false;
      panel->SetActive(true);
      app->Frame();
      Expect(scene + " panel " + panel->name());
      if (SettingsPanel* pages = panel->GetComponent<SettingsPanel>()) ExpectEverySection(*pages, scene);
      panel->SetActive(false);
      for (GameObject* go : hidden) go->SetActive(true);
      ui->showTouchControls = controls;
      app->Frame();
    }
  }
  // A settings panel reads on each of its pages.
  void ExpectEverySection(SettingsPanel& pages, const std::string& scene) {
    const int shown = pages.section;
    for (int i = 0; i < static_cast<int>(pages.sections.size()); ++i) {
      pages.ShowSection(i);
      app->Frame();
      Expect(scene + " settings section " + std::to_string(i));
    }
    pages.ShowSection(shown);
  }
  // What else is up on the screen: the other screen canvases, and the elements beside the
  // panel's line of parents in its own canvas.
  static std::vector<GameObject*> Others(GameObject* panel) {
    std::vector<GameObject*> out;
    Canvas* own = panel->GetComponent<RectTransform>()->canvas();
    for (Canvas* c : UiSystem::Get()->SortedCanvases())
      if (c != own && c->renderMode == RenderMode::ScreenSpaceOverlay && c->gameObject()->activeSelf())
        out.push_back(c->gameObject());
    for (Transform* t = panel->transform(); t->parent(); t = t->parent())
      for (Transform* sibling : t->parent()->children())
        if (sibling != t && sibling->gameObject()->activeSelf()) out.push_back(sibling->gameObject());
    return out;
  }
};

TEST_F(ScreenLayoutTest, EveryScreenReadsAtEachPhoneSize) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Relaunch();
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    Input::SetScreenSize(size.w, size.h);

    // The menu, over the start-up scene's loading screen and ad objects.
    SceneManager::LoadScene("Startup");
    app->RunFor(1.5f);
    ASSERT_NE(ButtonLabelled("PLAY"), nullptr) << "the menu is up";
    Expect("menu");
    ExpectEveryPanel("menu");
    // In Turkish, whose words run longer.
    Device::Get().SetLanguage("Turkish");
    SceneManager::LoadScene("Menu");
    app->RunFor(0.5f);
    Expect("menu in Turkish");
    ExpectEveryPanel("menu in Turkish");
    Device::Get().SetLanguage("English");
    SceneManager::LoadScene("Menu");
    app->RunFor(0.5f);

    // The loading screen covers the game scene's load.
    Press("PLAY");
    app->RunFor(0.3f);
    Expect("loading screen");

    // Mission 1: the briefing, then play at the hip and in the scope.
    app->RunFor(3.0f);
    ASSERT_NE(ButtonLabelled("START"), nullptr) << "the briefing is up";
    Expect("briefing, mission 1");
    Press("START");
    app->RunFor(1.5f);
    Expect("play, mission 1");
    // The player's layout of the controls: mirrored for the left hand, at the largest size.
    PlayerSettings::Set(Setting::LeftHanded, 1.0f);
    PlayerSettings::Set(Setting::ButtonSize, PlayerSettings::kLargeButtons);
    SettingsApplier::ApplyTouchLayout();
    app->Frame();
    Expect("play, mission 1, left-handed, large buttons");
    PlayerSettings::Set(Setting::LeftHanded, 0.0f);
    SettingsApplier::ApplyTouchLayout();
    app->Frame();
    Expect("play, mission 1, large buttons");
    PlayerSettings::ResetAll();
    SettingsApplier::ApplyTouchLayout();
    app->Frame();
    // Every pop of the HUD at once (hit and kill markers, call-outs, scores), at their largest.
    for (GameObject* go : World::Current().Objects())
      if (UiFlash* f = go->GetComponent<UiFlash>()) f->Play();
    app->Frame();
    Expect("hit feedback, mission 1");
    app->RunFor(1.5f);
    InputScript::Live().PressButton("Fire2");
    app->RunFor(1.0f);
    Expect("scope, mission 1");
    // The time keys: the readout of the slowed time shows.
    InputScript::Live().Press(KeyCode::Alpha2);
    app->RunFrames(3);
    InputScript::Live().Release(KeyCode::Alpha2);
    Expect("scope at half speed, mission 1");
    InputScript::Live().Press(KeyCode::Alpha1);
    app->RunFrames(3);
    InputScript::Live().Release(KeyCode::Alpha1);
    InputScript::Live().ReleaseButton("Fire2");
    app->RunFor(1.0f);
    ExpectEveryPanel("game");

    // Mission 5, timed: its briefing and its clock.
    PlayerPrefs::SetInt("MissionCountCount", 5);
    SceneManager::LoadScene("Game");
    app->RunFor(2.5f);
    ASSERT_NE(ButtonLabelled("START"), nullptr);
    Expect("briefing, mission 5");
    Press("START");
    app->RunFor(1.5f);
    Expect("play, mission 5");
  }
}

}  // namespace
}  // namespace sl::game
