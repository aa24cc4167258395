/*
 * Writes scenes and audio recipes as JSON into a temporary content folder and loads them through
 * the real loader. The fixture registers the component types, and Load saves a scene, loads it and
 * returns its errors as text. One test then plays the loaded scene with scripted input to show
 * that the bindings work, another feeds in broken fields and looks at the first error, and the
 * last runs the content check over the folder. Types have to be registered before a scene names
 * them, and files written before a load asks for them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/content/AssetCache.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Application.h"
#include "engine/input/InputScript.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sl;
using test::Counter;

namespace {

// A content folder in a temporary directory with the UI, input and audio types registered.
struct UiContent : ::testing::Test {
  UiContent() {
    // mkdtemp replaces the six X characters in place, so afterwards the string holds the name of
    // the folder it made.
    std::string tmpl = (std::filesystem::temp_directory_path() / "scopeline-ui-XXXXXX").string();
    root = mkdtemp(tmpl.data()) ? tmpl : std::string();
    dir = root + "/content";
    std::filesystem::create_directories(dir);
    // The fixture is built anew for each test, so within one process these registrations run
    // several times and have to bear being repeated.
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterAudioTypes();
    // Counter belongs to the tests, so it is registered by hand to let a scene name it like an
    // engine component.
    TypeRegistry::Instance().Register<Counter>();
    cache = std::make_unique<AssetCache>(dir);
  }
  ~UiContent() override {
    // The cache goes before the folder it reads from. The Application is declared first, so it is
    // destroyed last and outlives both.
    cache.reset();
    std::error_code ec;
    // The overload with an error code does not throw when a file cannot be removed, which matters
    // in a destructor.
    std::filesystem::remove_all(root, ec);
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = std::filesystem::path(dir) / rel;
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before anything reads it.
    std::ofstream(p) << text;
  }
  // Writes to the same scene file each time, so a later call replaces the earlier text. An empty
  // result means that the scene loaded without errors.
  std::vector<std::string> Load(const std::string& scene) {
    Write("scenes/T.json", scene);
    std::vector<ContentError> errors;
    ContentLoader loader(*cache, errors);
    loader.LoadScene("scenes/T.json");
    std::vector<std::string> out;
    for (auto& e : errors) out.push_back(e.ToString());
    return out;
  }
  Application app;
  std::string root, dir;
  std::unique_ptr<AssetCache> cache;
};

const char* kBeep = R"({"layers": [{"type": "tone", "frequency": 880, "length": 0.2}]})";

TEST_F(UiContent, ScenesBindButtonsSlidersClipsAndControls) {
  Write("audio/beep.json", kBeep);
  // The binding to the panel comes before the panel itself, so ids have to resolve whatever the
  // order. onClick is given as a list of calls and onValueChanged as a single one; both forms are
  // accepted.
  auto errors = Load(R"({"objects": [
    {"id": "shop", "name": "Shop", "components": [{"type": "Counter"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 3}}],
     "children": [
      {"name": "Buy", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}},
        {"type": "Image", "fields": {"color": [0.2, 0.4, 0.6, 1]}},
        {"type": "Button", "fields": {"onClick": [{"target": "shop", "method": "Count", "argument": 7},
                                                  {"target": "panel", "method": "SetActive", "argument": false}]}}]},
      {"id": "panel", "name": "Panel", "components": [{"type": "RectTransform"}]},
      {"name": "Zoom", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -300], "sizeDelta": [600, 60]}},
        {"type": "Slider", "fields": {"maxValue": 10, "wholeNumbers": true,
                                      "onValueChanged": {"target": "shop", "method": "Count"}}}]}]},
    {"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": "audio/beep.json", "playOnAwake": false}}]},
    {"name": "Fire", "components": [{"type": "TouchButton",
      "fields": {"keyCode": "Mouse0", "toggleMode": true, "anchorMin": [1, 0], "anchorMax": [1, 0]}}]}]})");
  ASSERT_TRUE(errors.empty()) << errors[0];
  auto* shop = GameObject::Find("Shop")->GetComponent<Counter>();
  auto* buy = GameObject::Find("Canvas/Buy")->GetComponent<Button>();
  InputScript s;
  s.AtFrame(1).ClickAt(buy->GetComponent<RectTransform>()->screenRect().center());
  s.Play();
  // Enough frames for the click that begins at frame 1 to be released and to run both bindings.
  app.RunFrames(5);
  EXPECT_EQ(shop->calls, (std::vector<int>{7}));
  EXPECT_EQ(GameObject::Find("Canvas/Panel"), nullptr);  // hidden by the second binding
  GameObject::Find("Canvas/Zoom")->GetComponent<Slider>()->SetValue(4.0f);
  EXPECT_EQ(shop->calls, (std::vector<int>{7, 4}));  // no argument: the slider's value
  auto* speaker = GameObject::Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_NE(speaker->clip, nullptr);
  EXPECT_NEAR(speaker->clip->length(), 0.2f, 1e-3f);
  auto* fire = GameObject::Find("Fire")->GetComponent<TouchButton>();
  EXPECT_EQ(fire->keyCode, KeyCode::Mouse0);
  EXPECT_TRUE(fire->toggleModeOn());
}

// One row of the error table: a component as JSON and two pieces of text that its first error has
// to contain.
struct BadField {
  const char* component;
  const char* where;    // the object, or the asset file, the error names
  const char* message;
};

TEST_F(UiContent, BadFieldsAreErrorsNamingTheObject) {
  Write("audio/broken.json", R"({"layers": [{"type": "drum"}]})");
  // A fault inside a recipe is reported under the recipe's own file, while a missing recipe is
  // reported under the object that asks for it. The SetActive case targets the object itself,
  // which does exist, so the number given in place of a flag is the only fault.
  const std::vector<BadField> cases = {
      {R"({"type": "Button", "fields": {"onClick": {"target": "nobody", "method": "Count"}}})", "Thing", "nobody"},
      {R"({"type": "Button", "fields": {"onClick": 5}})", "Thing", "onClick"},
      {R"({"type": "Button", "fields": {"onClick": {"target": "thing", "method": "SetActive", "argument": 1}}})",
       "Thing", "onClick.argument"},
      {R"({"type": "Button", "fields": {"onClick": {"method": "SetActive", "argument": true}}})", "Thing",
       "has no target"},
      {R"({"type": "TouchButton", "fields": {"keyCode": "Mouse9"}})", "Thing", "Mouse9"},
      {R"({"type": "AudioSource", "fields": {"clip": "audio/broken.json"}})", "broken.json", "\"type\" must be one of"},
      {R"({"type": "AudioSource", "fields": {"clip": "audio/missing.json"}})", "Thing", "missing.json"},
  };
  for (const BadField& c : cases) {
    SCOPED_TRACE(c.component);
    // The component is set into an otherwise valid scene, so the first error comes from the row
    // under test.
    auto errors = Load(std::string(R"({"objects": [{"id": "thing", "name": "Thing", "components": [)") + c.component + "]}]}");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

TEST_F(UiContent, TheContentCheckRendersEveryRecipe) {
  // The index lists no scenes, so neither recipe is used by one. The check still has to find the
  // bad recipe, which it can only do by going through the audio files themselves.
  Write("scenes/index.json", R"({"scenes": []})");
  Write("audio/beep.json", kBeep);
  Write("audio/broken.json", R"({"layers": [{"type": "tone", "frequency": -1}]})");
  ContentReport report = Content::Check(dir);
  // Exactly one error: the negative frequency is reported and the sound recipe next to it adds
  // none.
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].ToString().find("broken.json"), std::string::npos) << report.errors[0].ToString();
}

}  // namespace
