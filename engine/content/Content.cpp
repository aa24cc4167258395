/*
 * Turns a folder of JSON files into scenes and template instances, and checks such a folder for
 * errors. Install reads the index, hands the accepted scene names to SceneManager and registers
 * LoadScene as its loader, so a later scene change comes back here by name. Loading at run time
 * shares the main AssetCache, while Check reads through a cache of its own. Errors collect in a
 * vector passed down to contexts and loaders; Install and LoadScene log it, and Check returns it
 * in the report. Check works in passes over one sorted file list and marks files as done so that
 * later passes skip them.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/content/AssetCache.h"
#include "engine/content/ContentContext.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentText.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"

namespace sl {

namespace {

constexpr const char* kIndex = "scenes/index.json";

// Reads the scene list and the layer names of the index; false after errors.
bool ReadIndex(AssetCache& cache, std::vector<ContentError>& errors, std::vector<std::string>& scenes) {
  std::size_t before = errors.size();
  ContentContext ctx(cache, errors, kIndex);
  std::string error;
  auto doc = ContentDocument::ReadFile(cache.Shown(kIndex), error);
  if (!doc) return ctx.Fail(error);
  ContentValue root = doc->root();
  if (!root.isObject()) return ctx.Fail("expected {\"scenes\": [names], \"layers\": {name: number}}, got " + root.Describe());
  ctx.CheckKeys(root, {"scenes", "layers"});
  ContentValue list = root.Find("scenes");
  if (!list.isArray()) {
    ctx.Fail("\"scenes\" must be an array of scene names, got " + list.Describe());
  } else {
    for (std::size_t i = 0; i < list.size(); ++i) {
      ContentContext::FieldScope fs(ctx, "scenes[" + std::to_string(i) + "]");
      std::string name;
      if (!ctx.ReadString(list[i], name)) continue;
      if (!Content::ValidSceneName(name)) {
        ctx.Fail("bad scene name " + ContentText::Quote(name));
      } else if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) {
        ctx.Fail("scene " + ContentText::Quote(name) + " listed twice");
      } else {
        scenes.push_back(name);
      }
    }
  }
  if (ContentValue layers = root.Find("layers")) {
    if (!layers.isObject()) ctx.Fail("\"layers\" must be an object of layer numbers by name, got " + layers.Describe());
    layers.ForEachMember([&](const std::string& name, const ContentValue& v) {
      ContentContext::FieldScope fs(ctx, "layers." + name);
      int layer = 0;
      if (!ctx.ReadInt(v, layer)) return;
      if (layer < 0 || layer > 31) {
        ctx.Fail("layer " + std::to_string(layer) + " is out of range 0-31");
      } else if (name.empty() || name.size() > ContentLimits::kMaxNameBytes) {
        ctx.Fail("bad layer name");
      } else if (int taken = LayerMask::NameToLayer(name); taken >= 0 && taken != layer) {
        // Only a different number is a conflict: with Enemy already at 8, "Enemy": 8 passes, so
        // the same index can be read again, while "Enemy": 9 ends here.
        ctx.Fail("layer name " + ContentText::Quote(name) + " is taken by layer " + std::to_string(taken));
      } else {
        LayerMask::SetLayerName(layer, name);
      }
    });
  }
  return errors.size() == before;
}

void LogAll(const std::vector<ContentError>& errors) {
  for (auto& e : errors) Debug::LogError(e.ToString());
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Leaves out '.' and '/', so a name put between "scenes/" and ".json" is one file of that folder;
// "../Menu" fails at its first character. Bytes of non-ASCII letters fail too.
bool Content::ValidSceneName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
              c == '-';
    if (!ok) return false;
  }
  return true;
}

bool Content::Install(const std::string& contentDir) {
  Paths::SetContentDir(contentDir);
  AssetCache& cache = AssetCache::Main();
  std::vector<ContentError> errors;
  std::vector<std::string> scenes;
  bool ok = ReadIndex(cache, errors, scenes);
  // Set even when the index had errors, with the names that passed; the return value tells the
  // caller about the rest.
  SceneManager::SetBuildList(scenes);
  SceneManager::SetLoader([](const std::string& name, Scene&) { return Content::LoadScene(name); });
  LogAll(errors);
  return ok;
}

bool Content::LoadScene(const std::string& name) {
  if (!ValidSceneName(name)) {
    Debug::LogError("bad scene name " + ContentText::Quote(name));
    return false;
  }
  std::vector<ContentError> errors;
  ContentLoader loader(AssetCache::Main(), errors);
  bool ok = loader.LoadScene("scenes/" + name + ".json");
  LogAll(errors);
  return ok;
}

std::shared_ptr<Template> Content::LoadTemplate(const std::string& path) {
  return AssetCache::Main().Get<Template>(path);
}

GameObject* Content::Instantiate(const std::string& templatePath, Transform* parent) {
  std::shared_ptr<Template> t = LoadTemplate(templatePath);
  return t ? t->Instantiate(parent) : nullptr;
}

ContentReport Content::Check(const std::string& contentDir) {
  ContentReport report;
  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir, ec)) {
    report.errors.push_back({contentDir, "", "not a folder"});
    return report;
  }
  // Objects need a world to live in while they are checked.
  std::unique_ptr<Application> app;
  // Made only when none exists. It is declared before the cache, so it is destroyed after it.
  if (!Application::exists()) app = std::make_unique<Application>();

  AssetCache cache(contentDir);
  std::vector<ContentError>& errors = report.errors;

  std::vector<std::string> files;
  namespace fs = std::filesystem;
  // The error_code overloads keep the walk from throwing; a step that fails ends it, and the files
  // found so far are checked.
  for (fs::recursive_directory_iterator it(contentDir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // generic_string writes '/' on every platform, which the prefix tests and the names built
    // below rely on.
    files.push_back(fs::relative(it->path(), contentDir, ec).generic_string());
  }
  // Sorted for the binary search below, and so that errors come in the same order on each run.
  std::sort(files.begin(), files.end());
  report.files = static_cast<int>(files.size());
  std::set<std::string> done;

  std::vector<std::string> scenes;
  // Read before the scenes, because it registers the layer names that LayerMask fields look up
  // while they are parsed.
  ReadIndex(cache, errors, scenes);
  // The index lies under scenes/ too and would otherwise be loaded as a scene.
  done.insert(kIndex);
  for (auto& name : scenes) {
    std::string file = "scenes/" + name + ".json";
    if (!std::binary_search(files.begin(), files.end(), file))
      ContentContext(cache, errors, kIndex).Fail("scene " + ContentText::Quote(name) + " has no file " + file);
  }

  for (auto& f : files) {
    if (!StartsWith(f, "scenes/") || done.count(f)) continue;
    ContentLoader(cache, errors, false).LoadScene(f);
    ++report.scenes;
    done.insert(f);
  }

  std::set<std::string> built;
  auto checkTemplate = [&](const std::string& f) {
    // insert gives false for a path seen before, so a template is built and counted once even when
    // several passes reach it.
    if (!built.insert(f).second) return;
    ContentContext ctx(cache, errors, f);
    // Loading is half of the check; an instance is built too, so that errors met while creating
    // objects are found. A template that fails to load still counts.
    if (auto t = cache.Load<Template>(f, ctx)) ContentLoader(cache, errors, false).Instantiate(*t, nullptr);
    ++report.templates;
    done.insert(f);
  };
  for (auto& f : files)
    if (StartsWith(f, "prefabs/")) checkTemplate(f);

  // Each remaining file goes to the loader with the longest folder that holds it.
  auto loaders = AssetCache::Loaders();
  for (auto& f : files) {
    if (done.count(f)) continue;
    // Points into loaders, which must stay unchanged while best is in use. With folders "ui/" and
    // "ui/fonts/", the file ui/fonts/a.json matches both and goes to the second.
    const std::pair<std::type_index, const AssetCache::Loader*>* best = nullptr;
    for (auto& l : loaders) {
      // Templates have their own passes, and an empty folder would be a prefix of every path.
      if (l.first == std::type_index(typeid(Template)) || l.second->folder.empty()) continue;
      if (StartsWith(f, l.second->folder) && (!best || l.second->folder.size() > best->second->folder.size())) best = &l;
    }
    if (!best) continue;
    done.insert(f);
    ++report.assets;
    if (cache.Has(f)) continue;  // already loaded, and its errors reported, through a reference
    // The file's own errors; the note that the asset "has errors" adds nothing here.
    std::vector<ContentError> found;
    ContentContext ctx(cache, found, f);
    cache.Load(best->first, f, ctx);
    std::string note = "asset " + ContentText::Quote(f) + " has errors";
    ContentContext all(cache, errors, f);
    for (auto& e : found)
      if (e.message != note || !e.location.empty()) all.FailIn(e.file, e.location, e.message);
  }

  // Templates that fields refer to, wherever they live.
  for (bool more = true; more && errors.size() < ContentLimits::kMaxErrors;) {
    more = false;
    for (auto& f : cache.PathsOf(typeid(Template)))
      if (!built.count(f)) {
        checkTemplate(f);
        more = true;
      }
  }

  // Every other JSON file must at least be well formed.
  for (auto& f : files) {
    if (done.count(f) || cache.Has(f)) continue;
    std::string error;
    if (!ContentDocument::ReadFile(cache.Shown(f), error)) errors.push_back({cache.Shown(f), "", error});
  }
  return report;
}

}  // namespace sl
