#pragma once
// Shared assets by content path: each file is loaded once and every user gets the same object.
// Loaders are registered per asset type, for the run:
//   AssetCache::RegisterReflected<State>("ai/");   // {"type": "ChaseState", "fields": {...}}
//   AssetCache::RegisterLoader<AnimatorController>("AnimatorController", ParseController, "animators/");
// The folder tells the content check which files to load with that loader.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/ContentContext.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/core/Reflection.h"

namespace sl {

class ContentDocument;

class AssetCache {
 public:
  template <class T>
  using LoadFn = std::function<std::shared_ptr<T>(const ContentValue& root, ContentContext& ctx)>;

  struct Loader {
    std::string name;    // type name for messages
    std::string folder;  // content folder of its files ("" for none)
    // A new asset from a document's root (custom loaders); nullptr after errors in ctx.
    std::function<std::shared_ptr<void>(const ContentValue&, ContentContext&)> load;
    // Reflected assets: the base type every file's "type" must derive from, and the cast to it.
    const TypeInfo* base = nullptr;
    std::function<std::shared_ptr<void>(const std::shared_ptr<Object>&)> cast;
  };

  // Assets of type T read by fn.
  template <class T>
  static void RegisterLoader(std::string typeName, LoadFn<T> fn, std::string folder = "") {
    Loader l;
    l.name = std::move(typeName);
    l.folder = std::move(folder);
    l.load = [fn = std::move(fn)](const ContentValue& v, ContentContext& ctx) -> std::shared_ptr<void> {
      return fn(v, ctx);
    };
    AddLoader(typeid(T), std::move(l));
    ContentFieldKinds::RegisterAsset<T>();
  }
  // Assets that are reflected objects deriving from T: {"type": "<registered type>", "fields": {...}}.
  template <class T>
  static void RegisterReflected(std::string folder = "") {
    static_assert(std::is_base_of_v<Object, T>);
    Loader l;
    l.name = T::StaticTypeName;
    l.folder = std::move(folder);
    l.base = &TypeOf<T>();
    l.cast = [](const std::shared_ptr<Object>& o) -> std::shared_ptr<void> { return std::dynamic_pointer_cast<T>(o); };
    AddLoader(typeid(T), std::move(l));
    ContentFieldKinds::RegisterAsset<T>();
  }
  static const Loader* FindLoader(std::type_index type);
  static std::vector<std::pair<std::type_index, const Loader*>> Loaders();

  explicit AssetCache(std::string contentDir);
  ~AssetCache();
  AssetCache(const AssetCache&) = delete;
  AssetCache& operator=(const AssetCache&) = delete;

  // The run's cache, over Paths::ContentDir() (emptied when that changes).
  static AssetCache& Main();

  const std::string& contentDir() const { return contentDir_; }
  // Switches folder; empties the cache when it differs.
  void SetContentDir(const std::string& dir);
  // A content path as messages show it ("content/ai/Chase.json").
  std::string Shown(const std::string& path) const;

  // The asset of type T at a content path, loaded on first use; nullptr with errors recorded
  // in ctx (at ctx's location when the file is missing, in the asset's file otherwise).
  template <class T>
  std::shared_ptr<T> Load(const std::string& path, ContentContext& ctx) {
    return std::static_pointer_cast<T>(Load(typeid(T), path, ctx));
  }
  std::shared_ptr<void> Load(std::type_index type, const std::string& path, ContentContext& ctx);
  // An asset written in place (an object inside another file): neither shared nor cached.
  std::shared_ptr<void> LoadInline(std::type_index type, const ContentValue& value, ContentContext& ctx);
  // For game code: the asset at path, with any error logged.
  template <class T>
  std::shared_ptr<T> Get(const std::string& path) {
    return std::static_pointer_cast<T>(Get(typeid(T), path));
  }
  std::shared_ptr<void> Get(std::type_index type, const std::string& path);

  // The content path of a cached asset ("" when it is not one).
  std::string PathOf(const void* asset) const;
  // True when the path has been loaded (or tried).
  bool Has(const std::string& path) const { return entries_.count(path) != 0; }
  // Content paths of the loaded assets of that type.
  std::vector<std::string> PathsOf(std::type_index type) const;
  // Asset files read so far (each at most once while cached).
  int filesRead() const { return filesRead_; }
  std::size_t size() const { return entries_.size(); }
  // Lets go of every asset. Cycles of assets that nothing outside the cache holds any more are
  // broken, so they are freed too; whatever is still held elsewhere stays whole and is looked
  // at again by the next Clear (and when the cache goes).
  void Clear();

 private:
  enum class State { Loading, Loaded, Failed };
  struct Entry {
    std::type_index type = typeid(void);
    const Loader* loader = nullptr;
    std::shared_ptr<void> data;      // custom loaders
    std::shared_ptr<Object> object;  // reflected assets (set before their fields, so cycles resolve)
    State state = State::Loading;
    std::string reason;  // why it failed, said where it is used ("not found")
  };
  static void AddLoader(std::type_index type, Loader loader);
  void FreeCycles();
  std::shared_ptr<void> FromEntry(Entry& e, std::type_index type, const Loader& loader, const std::string& path,
                                  ContentContext& ctx);
  std::shared_ptr<Object> LoadObject(const ContentValue& v, const Loader& loader, ContentContext& ctx, Entry* publish);
  // After the load of loadOrder_[order] failed: lets go of it and of every asset loaded inside it
  // that refers to it, cutting their links so that no cycle outlives them.
  void DropFailed(std::size_t order);

  std::string contentDir_;
  std::unordered_map<std::string, Entry> entries_;
  std::vector<std::string> loadOrder_;  // paths in the order their loads began
  std::vector<std::shared_ptr<Object>> retired_;  // assets let go of while still used elsewhere
  int filesRead_ = 0;
};

}  // namespace sl
