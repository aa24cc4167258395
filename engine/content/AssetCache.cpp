/*
 * Turns asset files into shared objects and remembers the outcome for each normalized path,
 * failures included. Load looks in entries_ first; on a miss it adds the entry, reads the document
 * and runs the loader registered for the type, and FromEntry turns the entry into the caller's
 * result. Custom loaders build their asset in one go, while reflected assets are published before
 * their fields are set, so files may refer to each other in a circle. Such circles keep themselves
 * alive, which is why FreeCycles and DropFailed cut links before letting go. The loader table is
 * shared by all caches.
 */
#include "engine/content/AssetCache.h"

#include <unordered_set>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentText.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"

namespace sl {

namespace {

struct LoaderTable {
  std::unordered_map<std::type_index, std::unique_ptr<AssetCache::Loader>> byType;
  // Registration order, which the unordered map does not keep; Loaders returns it.
  std::vector<std::type_index> order;
};

LoaderTable& Table() {
  static LoaderTable t;
  return t;
}

void EnsureBuiltIns() {
  static bool done = false;
  if (done) return;
  // Set before registering, because RegisterLoader comes back here through AddLoader and would
  // otherwise recurse without end.
  done = true;
  AssetCache::RegisterLoader<Template>(
      "Template",
      [](const ContentValue& root, ContentContext& ctx) -> std::shared_ptr<Template> {
        // Only the root of a document passes, so an object written inside another file is refused.
        if (!ctx.document() || !root.SameAs(ctx.document()->root())) {
          ctx.Fail("a template is referred to by its path, not written in place");
          return nullptr;
        }
        if (!root.isObject()) {
          ctx.Fail("a template file holds one object, got " + root.Describe());
          return nullptr;
        }
        return std::make_shared<Template>(ctx.file(), ctx.document());
      },
      "prefabs/");
}

}  // namespace

void AssetCache::AddLoader(std::type_index type, Loader loader) {
  EnsureBuiltIns();
  auto& t = Table();
  auto& slot = t.byType[type];
  // Registering a type again overwrites the loader in place: pointers held by cache entries stay
  // valid and the type keeps its place in the order.
  if (slot) {
    *slot = std::move(loader);
  } else {
    slot = std::make_unique<Loader>(std::move(loader));
    t.order.push_back(type);
  }
}

const AssetCache::Loader* AssetCache::FindLoader(std::type_index type) {
  EnsureBuiltIns();
  auto& t = Table();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second.get();
}

std::vector<std::pair<std::type_index, const AssetCache::Loader*>> AssetCache::Loaders() {
  EnsureBuiltIns();
  std::vector<std::pair<std::type_index, const Loader*>> out;
  for (auto& type : Table().order) out.emplace_back(type, Table().byType[type].get());
  return out;
}

AssetCache::AssetCache(std::string contentDir) : contentDir_(std::move(contentDir)) {}
AssetCache::~AssetCache() { Clear(); }

AssetCache& AssetCache::Main() {
  static AssetCache main(Paths::ContentDir());
  // Checked on each call, so a changed content folder empties the cache at its next use.
  if (main.contentDir_ != Paths::ContentDir()) main.SetContentDir(Paths::ContentDir());
  return main;
}

void AssetCache::SetContentDir(const std::string& dir) {
  if (dir == contentDir_) return;
  contentDir_ = dir;
  Clear();
}

std::string AssetCache::Shown(const std::string& path) const { return ContentText::Join(contentDir_, path); }

void AssetCache::Clear() {
  // Has to run while entries_ is still full: it starts from the entries and counts them as owners.
  FreeCycles();
  entries_.clear();
  loadOrder_.clear();
  filesRead_ = 0;
}

void AssetCache::FreeCycles() {
  // The graph of reflected assets reachable from the cached ones. Each node counts its owners
  // inside the graph (the cache's entry and the links of other nodes); nodes found through links
  // are kept alive here until the end.
  struct Node {
    Object* object;
    long owners;
    long inside;
    std::shared_ptr<Object> keep;
    bool held = false;
  };
  std::unordered_map<const Object*, Node> nodes;
  std::vector<Object*> todo;
  auto seed = [&](const std::shared_ptr<Object>& o) {
    // Two cached assets that link to each other each have two owners, the entry and the other's
    // link, and both are inside, so both get cut. If game code also holds one, it has 3 owners
    // against 2 inside; it is kept, and the other with it.
    auto [it, added] = nodes.emplace(o.get(), Node{o.get(), o.use_count(), 0, nullptr});
    ++it->second.inside;
    if (added) todo.push_back(o.get());
  };
  for (auto& [path, e] : entries_)
    if (e.object) seed(e.object);
  for (auto& o : retired_) seed(o);
  std::unordered_map<const Object*, std::vector<const Object*>> out;
  while (!todo.empty()) {
    Object* o = todo.back();
    todo.pop_back();
    ContentFieldKinds::ForEachAssetLink(o, [&](const std::shared_ptr<Object>& target) {
      auto it = nodes.find(target.get());
      // The use count is read before keep takes its copy, as braced initializers run left to
      // right.
      if (it == nodes.end()) {
        // target is one owner more than the field's own.
        it = nodes.emplace(target.get(), Node{target.get(), target.use_count() - 1, 0, target}).first;
        todo.push_back(target.get());
      }
      ++it->second.inside;
      out[o].push_back(target.get());
    });
  }
  // Whatever has an owner outside the graph is kept, with all it reaches.
  std::vector<const Object*> stack;
  for (auto& [key, n] : nodes)
    if (n.owners > n.inside) stack.push_back(key);
  while (!stack.empty()) {
    Node& n = nodes.at(stack.back());
    stack.pop_back();
    if (n.held) continue;
    n.held = true;
    for (const Object* t : out[n.object]) stack.push_back(t);
  }
  // Cutting links destroys no node yet, since entries_, retired_ or keep still owns each of them.
  for (auto& [key, n] : nodes)
    if (!n.held) ContentFieldKinds::ClearAssetLinks(n.object);
  // What is still used elsewhere is looked at again next time, when its users may have let go.
  std::vector<std::shared_ptr<Object>> retired;
  for (auto& [path, e] : entries_)
    if (e.object && nodes.at(e.object.get()).held) retired.push_back(e.object);
  for (auto& o : retired_)
    if (nodes.at(o.get()).held) retired.push_back(o);
  retired_ = std::move(retired);
}

std::shared_ptr<void> AssetCache::FromEntry(Entry& e, std::type_index type, const Loader& loader,
                                            const std::string& path, ContentContext& ctx) {
  // A failed asset is not tried again; its stored reason is reported at each place that asks for
  // it.
  if (e.state == State::Failed) {
    ctx.Fail(e.reason);
    return nullptr;
  }
  if (loader.base) {
    // A reflected asset that is still loading already has its object and is returned with its
    // fields unfinished, which lets circles resolve. A finished entry without an object came from
    // a custom loader.
    if (!e.object) {
      if (e.state == State::Loading) ctx.Fail("asset " + ContentText::Quote(path) + " refers to itself");
      else ctx.Fail("asset " + ContentText::Quote(path) + " is a " + (e.loader ? e.loader->name : "?") + ", not a " + loader.name);
      return nullptr;
    }
    std::shared_ptr<void> p = loader.cast(e.object);
    if (!p)
      ctx.Fail("asset " + ContentText::Quote(path) + " is a " + e.object->GetType().name() + ", not a " + loader.name);
    return p;
  }
  // Custom assets have no type information to cast by, so the requested type must be exactly the
  // one first loaded.
  if (e.type != type) {
    ctx.Fail("asset " + ContentText::Quote(path) + " is a " + (e.loader ? e.loader->name : "?") + ", not a " + loader.name);
    return nullptr;
  }
  if (e.state == State::Loading) {
    ctx.Fail("asset " + ContentText::Quote(path) + " refers to itself");
    return nullptr;
  }
  return e.data;
}

std::shared_ptr<Object> AssetCache::LoadObject(const ContentValue& v, const Loader& loader, ContentContext& ctx,
                                               Entry* publish) {
  if (!v.isObject()) {
    ctx.Fail("expected {\"type\": name, \"fields\": {...}}, got " + v.Describe());
    return nullptr;
  }
  // An unknown key is remembered rather than returned on, so errors in the fields are reported in
  // the same run.
  bool ok = ctx.CheckKeys(v, {"type", "fields"});
  ContentValue typeValue = v.Find("type");
  if (!typeValue) {
    ctx.Fail("missing \"type\"");
    return nullptr;
  }
  std::string typeName;
  if (!ctx.ReadString(typeValue, typeName)) return nullptr;
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type) {
    ctx.Fail("unknown type " + ContentText::Quote(typeName));
    return nullptr;
  }
  if (type->IsA(TypeOf<Component>()) || type->IsA(TypeOf<GameObject>())) {
    ctx.Fail(ContentText::Quote(typeName) + " is a scene object type, not an asset");
    return nullptr;
  }
  if (!type->IsA(*loader.base)) {
    ctx.Fail(ContentText::Quote(typeName) + " is not a " + loader.name);
    return nullptr;
  }
  Object* raw = type->Create();
  if (!raw) {
    ctx.Fail(ContentText::Quote(typeName) + " is abstract");
    return nullptr;
  }
  std::shared_ptr<Object> obj(raw);
  // Published before the fields are set, so that assets loaded by those fields can link back to
  // it. It stays in the entry on failure, where DropFailed needs it to find those links.
  if (publish) publish->object = obj;
  if (ContentValue fields = v.Find("fields")) ok = ctx.SetFields(fields, obj.get()) && ok;
  return ok ? obj : nullptr;
}

std::shared_ptr<void> AssetCache::Load(std::type_index type, const std::string& path, ContentContext& ctx) {
  const Loader* loader = FindLoader(type);
  if (!loader) {
    ctx.Fail("no loader for assets of this type");
    return nullptr;
  }
  std::string norm, error;
  if (!ContentText::NormalizePath(path, norm, error)) {
    ctx.Fail(error);
    return nullptr;
  }
  // Looked up before the depth check, so a link back to an entry already present never counts as
  // deeper nesting.
  if (auto it = entries_.find(norm); it != entries_.end()) return FromEntry(it->second, type, *loader, norm, ctx);
  if (ctx.assetDepth() >= ContentLimits::kMaxDepth) {
    ctx.Fail("assets nested deeper than " + std::to_string(ContentLimits::kMaxDepth) + " levels");
    return nullptr;
  }

  // Nested loads add entries while this reference is in use; an unordered_map does not move its
  // elements when it grows.
  Entry& e = entries_[norm];
  e.type = type;
  e.loader = loader;
  // Assets loaded while this one is in progress get higher positions, which is the range
  // DropFailed searches.
  const std::size_t order = loadOrder_.size();
  loadOrder_.push_back(norm);
  auto doc = ContentDocument::ReadFile(Shown(norm), error);
  if (!doc) {
    e.state = State::Failed;
    // A missing file is reported only where it is referred to. A malformed one is also reported in
    // the file itself.
    if (error == "not found" || error == "cannot be read") {
      e.reason = "asset " + ContentText::Quote(norm) + " " + error;
    } else {
      ctx.FailIn(Shown(norm), "", error);
      e.reason = "asset " + ContentText::Quote(norm) + " has errors";
    }
    ctx.Fail(e.reason);
    return nullptr;
  }
  ++filesRead_;

  ContentContext actx(*this, ctx.errors(), norm, nullptr);
  actx.SetDocument(doc);
  actx.SetAssetDepth(ctx.assetDepth() + 1);
  std::size_t before = actx.errorCount();
  bool ok;
  if (loader->base) {
    actx.SetLocation("");
    ok = LoadObject(doc->root(), *loader, actx, &e) != nullptr;
  } else {
    e.data = loader->load(doc->root(), actx);
    ok = e.data != nullptr;
  }
  // Errors recorded during the load fail the asset even if the loader returned something.
  if (!ok || actx.errorCount() != before) {
    e.state = State::Failed;
    e.data.reset();
    e.reason = "asset " + ContentText::Quote(norm) + " has errors";
    DropFailed(order);
    ctx.Fail(e.reason);
    return nullptr;
  }
  e.state = State::Loaded;
  return FromEntry(e, type, *loader, norm, ctx);
}

void AssetCache::DropFailed(std::size_t order) {
  const std::string& failed = loadOrder_[order];
  // The failed asset and every asset loaded inside it that reaches it through its links.
  std::unordered_set<const Object*> broken;
  std::vector<Entry*> drop;
  Entry& root = entries_.at(failed);
  if (root.object) broken.insert(root.object.get());
  drop.push_back(&root);
  // Repeats until a pass finds nothing new, because an asset may link to one later in the order.
  // If A loads B and C, C links to A and B to C, the first pass marks C and the second marks B. A
  // custom asset has no object to be linked to, so the search is skipped.
  for (bool grew = !broken.empty(); grew;) {
    grew = false;
    for (std::size_t i = order + 1; i < loadOrder_.size(); ++i) {
      Entry& n = entries_.at(loadOrder_[i]);
      if (n.state != State::Loaded || !n.object || broken.count(n.object.get())) continue;
      bool reaches = false;
      ContentFieldKinds::ForEachAssetLink(n.object.get(), [&](const std::shared_ptr<Object>& target) {
        reaches = reaches || broken.count(target.get()) != 0;
      });
      if (!reaches) continue;
      n.state = State::Failed;
      n.reason = "asset " + ContentText::Quote(loadOrder_[i]) + " refers to " + ContentText::Quote(failed) +
                 ", which has errors";
      broken.insert(n.object.get());
      drop.push_back(&n);
      grew = true;
    }
  }
  // Their links to each other would keep them alive: cut them before letting go.
  for (Entry* d : drop)
    if (d->object) ContentFieldKinds::ClearAssetLinks(d->object.get());
  // The entries themselves stay as failed, so later requests get the reason instead of a new read.
  for (Entry* d : drop) d->object.reset();
}

std::shared_ptr<void> AssetCache::LoadInline(std::type_index type, const ContentValue& value, ContentContext& ctx) {
  const Loader* loader = FindLoader(type);
  if (!loader) {
    ctx.Fail("no loader for assets of this type");
    return nullptr;
  }
  std::size_t before = ctx.errorCount();
  std::shared_ptr<void> out;
  if (loader->base) {
    // With no entry to publish to, an asset written in place cannot be the target of a link by
    // path.
    std::shared_ptr<Object> obj = LoadObject(value, *loader, ctx, nullptr);
    if (obj) out = loader->cast(obj);
  } else {
    out = loader->load(value, ctx);
  }
  // A result built despite errors is dropped here.
  if (ctx.errorCount() != before) return nullptr;
  return out;
}

std::shared_ptr<void> AssetCache::Get(std::type_index type, const std::string& path) {
  std::vector<ContentError> errors;
  ContentContext ctx(*this, errors, path);
  std::shared_ptr<void> p = Load(type, path, ctx);
  // The first failed call logs the errors found in the files; later ones log just the stored
  // reason.
  for (auto& e : errors) Debug::LogError(e.ToString());
  return p;
}

std::string AssetCache::PathOf(const void* asset) const {
  if (!asset) return "";
  for (auto& [path, e] : entries_) {
    if (e.state != State::Loaded) continue;
    // A reflected asset is matched by the address of its Object.
    if (e.data.get() == asset || static_cast<const void*>(e.object.get()) == asset) return path;
  }
  return "";
}

std::vector<std::string> AssetCache::PathsOf(std::type_index type) const {
  std::vector<std::string> out;
  for (auto& [path, e] : entries_)
    if (e.state == State::Loaded && e.type == type) out.push_back(path);
  return out;
}

}  // namespace sl
