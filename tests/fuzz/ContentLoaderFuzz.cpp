// Fuzzes the content loader. An input is up to five files separated by a line "---": the scene
// scenes/F.json, then prefabs/a.json, prefabs/b.json, probes/a.json and probes/b.json, which the
// scene may place or refer to. Whatever the input, the load must not crash, hang or leak, a
// failed load must leave no object behind, and what loads must write back and destroy cleanly.
//   make fuzz FUZZ_TARGETS=content_loader FUZZ_SECONDS=60
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ContentProbe.h"
#include "FuzzSupport.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentWriter.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

const char* const kFiles[] = {"scenes/F.json", "prefabs/a.json", "prefabs/b.json", "probes/a.json", "probes/b.json"};

struct Setup {
  std::string dir = sl::fuzz::ScratchDir("content");
  sl::Application* app = nullptr;
  Setup() {
    for (const char* folder : {"scenes", "prefabs", "probes"}) std::filesystem::create_directories(dir + "/" + folder);
    sl::Debug::SetQuiet(true);
    app = new sl::Application();
    sl::RegisterContentProbeTypes();
  }
};

using sl::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; parts.size() < 5;) {
    std::size_t sep = parts.size() < 4 ? input.find("\n---\n", start) : std::string_view::npos;
    parts.push_back(input.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
    if (sep == std::string_view::npos) break;
    start = sep + 5;
  }
  for (std::size_t i = 0; i < 5; ++i) {
    std::string path = setup.dir + "/" + kFiles[i];
    if (i < parts.size()) std::ofstream(path, std::ios::binary | std::ios::trunc) << parts[i];
    else std::filesystem::remove(path);
  }

  sl::World& world = sl::World::Current();
  Check(world.Objects().empty());
  {
    sl::AssetCache cache(setup.dir);
    std::vector<sl::ContentError> errors;
    sl::ContentLoader loader(cache, errors);
    bool ok = loader.LoadScene("scenes/F.json");
    Check(ok == errors.empty());
    if (!ok) Check(world.Objects().empty());

    // Each template once more, at run time.
    for (auto& path : cache.PathsOf(typeid(sl::Template))) {
      std::vector<sl::ContentError> more;
      sl::ContentContext ctx(cache, more, path);
      if (auto t = cache.Load<sl::Template>(path, ctx)) {
        std::size_t before = world.Objects().size();
        sl::ContentLoader again(cache, more);
        if (!again.Instantiate(*t, nullptr)) Check(world.Objects().size() == before);
      }
    }

    // Everything that loaded writes back and calls its bindings.
    for (sl::GameObject* go : world.Objects())
      for (sl::ContentProbe* p : go->GetComponents<sl::ContentProbe>()) {
        sl::ContentWriter w;
        w.SetIdOf([](const sl::Object* o) { return std::to_string(o->GetInstanceID()); });
        w.SetPathOf([&cache](const void* a) { return cache.PathOf(a); });
        sl::ContentFieldKinds::WriteFields(p, w);
        (void)w.ToText();
        p->onClick.Invoke();
      }
    for (sl::GameObject* go : world.Objects())
      if (!go->transform()->parent()) sl::Object::Destroy(go);
    setup.app->Frame();
  }
  Check(world.Objects().empty());
  return 0;
}
