/*
 * Turns parsed content into live game objects in two passes. The first pass walks the document,
 * creating objects and components, setting names, tags, layers and transforms at once, and
 * recording ids in a scope; each component's field values are queued as jobs. The second pass runs
 * the jobs once the whole tree exists, so a field may name an id that appears later in the file.
 * Roots stay inactive through both passes and are then activated together with their recorded
 * state, or all destroyed if any error was added. State is reset at the start of each load, while
 * the error list belongs to the caller and keeps growing.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>

#include "engine/content/AssetCache.h"
#include "engine/content/ContentContext.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentText.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"

namespace sl {

// One object of fields to set in the second pass, with where it was written.
struct ContentLoader::Job {
  // Keeps the document alive for as long as the job waits to run.
  std::shared_ptr<const ContentDocument> doc;
  ContentValue fields;
  Object* target;
  std::string file;
  std::string location;
  // Not owned: it points into scopes_, so jobs must be run and dropped before the scopes are
  // cleared.
  ContentScope* scope;
};

namespace {

// Returns false after reporting an error. An oversized name has already been copied into out by
// then, so callers should use out only on success unless the load is failing anyway.
bool ReadName(const ContentValue& v, std::string& out, ContentContext& ctx) {
  if (!ctx.ReadString(v, out)) return false;
  if (out.size() > ContentLimits::kMaxNameBytes)
    return ctx.Fail("name longer than " + std::to_string(ContentLimits::kMaxNameBytes) + " bytes");
  return true;
}

}  // namespace

ContentLoader::ContentLoader(AssetCache& assets, std::vector<ContentError>& errors, bool activate)
    : assets_(assets), errors_(errors), activate_(activate) {}

ContentLoader::~ContentLoader() = default;

// True once the object limit was hit or the error list is full. errors_ is shared with the caller,
// so errors from before this load count towards the 200 as well. The build and job loops test it
// to give up early.
bool ContentLoader::Stopped() const { return stopped_ || errors_.size() >= ContentLimits::kMaxErrors; }

// Resets what belongs to a single load, so one loader can run several in turn. errors_ is left
// alone, which is why the callers note its size and judge success by whether it grew.
void ContentLoader::Begin() {
  scopes_.clear();
  jobs_.clear();
  roots_.clear();
  rootActive_.clear();
  templateStack_.clear();
  objects_ = 0;
  stopped_ = false;
}

// Errors in the path itself are reported under the path as given; from the read onwards they are
// reported under the normalized one.
bool ContentLoader::LoadScene(const std::string& path) {
  std::size_t before = errors_.size();
  std::string norm, error;
  ContentContext ctx(assets_, errors_, path);
  if (!ContentText::NormalizePath(path, norm, error)) {
    ctx.Fail(error);
    return false;
  }
  auto doc = ContentDocument::ReadFile(assets_.Shown(norm), error);
  if (!doc) {
    ContentContext(assets_, errors_, norm).Fail(error);
    return false;
  }
  return LoadScene(doc, norm) && errors_.size() == before;
}

// Each entry of "objects" is built without a parent at depth 0 and so becomes a root of its own. A
// file without "objects" is accepted; only a value of the wrong kind is an error.
bool ContentLoader::LoadScene(std::shared_ptr<const ContentDocument> doc, const std::string& path) {
  Begin();
  std::size_t before = errors_.size();
  ContentContext ctx(assets_, errors_, path);
  ContentValue root = doc->root();
  if (!root.isObject()) {
    ctx.Fail("a scene file holds {\"objects\": [...]}, got " + root.Describe());
    return Finish(before, nullptr);
  }
  ctx.CheckKeys(root, {"objects"});
  ContentValue objects = root.Find("objects");
  if (objects && !objects.isArray()) {
    ctx.Fail("\"objects\" must be an array, got " + objects.Describe());
    return Finish(before, nullptr);
  }
  // Scopes are held by unique_ptr, so the raw pointers kept in sites and jobs stay valid when this
  // vector grows.
  scopes_.push_back(std::make_unique<ContentScope>());
  Site site{doc, path, "", scopes_.back().get()};
  for (std::size_t i = 0; i < objects.size() && !Stopped(); ++i) Build(objects[i], nullptr, site, 0);
  RunJobs();
  return Finish(before, nullptr);
}

// Builds the template under parent, which may be null. prepare receives the root after its fields
// are set but before it is activated; it is not called when the load failed, and the result is
// then null.
GameObject* ContentLoader::Instantiate(const Template& tmpl, Transform* parent,
                                       const std::function<void(GameObject*)>& prepare) {
  Begin();
  std::size_t before = errors_.size();
  scopes_.push_back(std::make_unique<ContentScope>());
  Site site{tmpl.document(), tmpl.path(), "", scopes_.back().get()};
  // The template's own path starts the stack, so a placement of it anywhere inside itself is
  // caught as a cycle.
  templateStack_.push_back(tmpl.path());
  GameObject* root = Build(tmpl.root(), parent, site, 0);
  templateStack_.pop_back();
  RunJobs();
  if (!Finish(before, prepare)) return nullptr;
  return root;
}

// Jobs run in the order they were queued. When two set the same field of one component, the later
// value stands, which is how overrides win over a template's own values.
void ContentLoader::RunJobs() {
  for (auto& job : jobs_) {
    if (Stopped()) break;
    ContentContext ctx(assets_, errors_, job.file, job.scope);
    ctx.SetDocument(job.doc);
    ctx.SetLocation(job.location);
    ctx.SetFields(job.fields, job.target);
  }
}

// Ends a load: succeeds only if no error was added since errorsBefore. With activate_ off, even an
// error-free load is discarded, so the content is checked without leaving objects behind.
bool ContentLoader::Finish(std::size_t errorsBefore, const std::function<void(GameObject*)>& prepare) {
  bool ok = errors_.size() == errorsBefore;
  // Jobs hold raw pointers to components and scopes, so they go before either is destroyed.
  jobs_.clear();
  if (!ok || !activate_) {
    // One destruction for every root: each one walks the whole world.
    if (roots_.size() == 1) {
      Object::DestroyImmediate(roots_.front());
    } else if (!roots_.empty()) {
      GameObject* holder = GameObject::Create("Discarded");
      holder->SetActive(false);
      for (GameObject* root : roots_) root->transform()->SetParent(holder->transform(), false);
      Object::DestroyImmediate(holder);
    }
    roots_.clear();
  } else {
    // Roots are prepared and activated one by one, so when prepare sees a later root, the earlier
    // ones have already had their state applied.
    for (GameObject* root : roots_) {
      if (prepare) prepare(root);
      root->SetActive(rootActive_[root]);
    }
  }
  rootActive_.clear();
  scopes_.clear();
  return ok;
}

// A missing id is fine, as ids are optional. Objects and components of one file share a scope, so
// an object and a component both called "door" clash.
void ContentLoader::RegisterId(const ContentValue& id, ContentTarget target, ContentScope& scope, ContentContext& ctx) {
  if (!id) return;
  std::string text;
  if (!ctx.ReadString(id, text)) return;
  if (!ContentScope::ValidId(text)) {
    ctx.Fail("bad id " + ContentText::Quote(text) + " (ids are 1-200 bytes without '/')");
    return;
  }
  if (!scope.Add(text, target)) ctx.Fail("duplicate id " + ContentText::Quote(text));
}

// Creates the object described by v and, recursively, its children. Most errors are reported
// without stopping, so one load can show many of them; Finish then removes whatever was built.
// Null means no object was made.
GameObject* ContentLoader::Build(const ContentValue& v, Transform* parent, const Site& site, int depth) {
  if (Stopped()) return nullptr;
  ContentContext ctx(assets_, errors_, site.file, site.scope);
  ctx.SetLocation(site.parentPath.empty() ? "/" : site.parentPath);
  if (!v.isObject()) {
    ctx.Fail("expected an object, got " + v.Describe());
    return nullptr;
  }
  // Depth starts at 0, so levels 0 to 63 are allowed and the 64th nested child is refused.
  if (depth >= ContentLimits::kMaxDepth) {
    ctx.Fail("objects nested deeper than " + std::to_string(ContentLimits::kMaxDepth) + " levels");
    return nullptr;
  }
  // Handled before the count below, because Place calls Build again for the template's root, which
  // would otherwise be counted twice.
  if (v.Find("template")) return Place(v, parent, site, depth);
  if (++objects_ > ContentLimits::kMaxObjects) {
    ctx.Fail("more than " + std::to_string(ContentLimits::kMaxObjects) + " objects");
    // Ends the whole load, so the remaining siblings do not each report the same limit.
    stopped_ = true;
    return nullptr;
  }

  std::string name = "GameObject";
  if (ContentValue n = v.Find("name")) ReadName(n, name, ctx);
  // Locations in messages are name paths: parent "/Ship" and name "Gun" give "/Ship/Gun".
  std::string path = site.parentPath + "/" + name;
  ctx.SetLocation(path);
  ctx.CheckKeys(v, {"id", "name", "tag", "layer", "active", "transform", "components", "children"});

  GameObject* go = GameObject::Create(name, parent);
  if (depth == 0) {
    // Held inactive until every field is set.
    go->SetActive(false);
    roots_.push_back(go);
    // Must be recorded before the properties are read: Property recognises a root by its entry
    // here and stores "active" in it instead of activating the object early.
    rootActive_[go] = true;
  }
  RegisterId(v.Find("id"), {go, nullptr}, *site.scope, ctx);
  for (const char* key : {"tag", "layer", "active", "transform"})
    if (ContentValue p = v.Find(key)) Property(key, p, go, ctx);
  Components(v.Find("components"), go, site, path, ctx);
  Children(v.Find("children"), go, site, path, depth, ctx);
  return go;
}

// Builds a template's root in place of v, then applies v's own name, id, properties, components,
// children and overrides on top. Ids inside the template go to a new scope, while those written in
// v belong to the scope of the file that holds v.
GameObject* ContentLoader::Place(const ContentValue& v, Transform* parent, const Site& site, int depth) {
  ContentContext ctx(assets_, errors_, site.file, site.scope);
  ctx.SetDocument(site.doc);
  ctx.SetLocation(site.parentPath.empty() ? "/" : site.parentPath);
  ctx.CheckKeys(v, {"template", "id", "name", "tag", "layer", "active", "transform", "components", "children",
                    "overrides"});
  std::string path, norm, error;
  if (!ctx.ReadString(v.Find("template"), path)) return nullptr;
  if (!ContentText::NormalizePath(path, norm, error)) {
    ctx.Fail(error);
    return nullptr;
  }
  // Compares normalized paths, so different spellings of one file still match. With a and b on the
  // stack, placing a again reports "a -> b -> a".
  if (std::find(templateStack_.begin(), templateStack_.end(), norm) != templateStack_.end()) {
    std::string chain;
    for (auto& t : templateStack_) chain += t + " -> ";
    ctx.Fail("template " + ContentText::Quote(norm) + " includes itself (" + chain + norm + ")");
    return nullptr;
  }
  if (templateStack_.size() >= static_cast<std::size_t>(ContentLimits::kMaxDepth)) {
    ctx.Fail("templates nested deeper than " + std::to_string(ContentLimits::kMaxDepth) + " levels");
    return nullptr;
  }
  std::shared_ptr<Template> tmpl = assets_.Load<Template>(norm, ctx);
  if (!tmpl) return nullptr;

  // A fresh scope for each placement lets the same template be placed many times without its ids
  // clashing.
  scopes_.push_back(std::make_unique<ContentScope>());
  ContentScope* inner = scopes_.back().get();
  templateStack_.push_back(norm);
  // Depth is passed on unchanged, since the template's root takes the placement's own level. The
  // empty parent path makes locations inside the template relative to its own file.
  GameObject* root = Build(tmpl->root(), parent, Site{tmpl->document(), norm, "", inner}, depth);
  templateStack_.pop_back();
  if (!root) return nullptr;

  // Renamed first, so the locations below use the name given by the placement.
  if (ContentValue n = v.Find("name")) Property("name", n, root, ctx);
  std::string here = site.parentPath + "/" + root->name();
  ctx.SetLocation(here);
  if (ContentValue id = v.Find("id")) {
    std::size_t before = ctx.errorCount();
    RegisterId(id, {root, nullptr}, *site.scope, ctx);
    // The template's scope is attached under the placement's id only if that id was accepted. A
    // placement without an id leaves the inner scope unattached.
    if (ctx.errorCount() == before) site.scope->AddChild(*id.GetString(), inner);
  }
  for (const char* key : {"tag", "layer", "active", "transform"})
    if (ContentValue p = v.Find(key)) Property(key, p, root, ctx);
  Components(v.Find("components"), root, site, here, ctx);
  Children(v.Find("children"), root, site, here, depth, ctx);
  // Comes last, so override paths are looked up after the placement's own children have been
  // added, and its jobs are queued behind those of the template.
  Overrides(v.Find("overrides"), root, site, here, ctx);
  return root;
}

// Returns whether key is a property, not whether the value was good: a bad value is reported and
// still returns true. Overrides relies on this to treat only unhandled keys as component names.
bool ContentLoader::Property(const std::string& key, const ContentValue& v, GameObject* go, ContentContext& ctx) {
  if (key == "name") {
    std::string name;
    if (ReadName(v, name, ctx)) go->SetName(name);
  } else if (key == "tag") {
    std::string tag;
    if (ReadName(v, tag, ctx)) go->SetTag(tag);
  } else if (key == "layer") {
    if (v.isNumber()) {
      int layer = 0;
      if (!ctx.ReadInt(v, layer)) return true;
      if (layer < 0 || layer > 31) {
        ctx.Fail("layer " + std::to_string(layer) + " is out of range 0-31");
        return true;
      }
      go->SetLayer(layer);
    } else if (const std::string* name = v.GetString()) {
      int layer = LayerMask::NameToLayer(*name);
      if (layer < 0) ctx.Fail("unknown layer " + ContentText::Quote(*name));
      else go->SetLayer(layer);
    } else {
      ctx.Fail("expected a layer number or name, got " + v.Describe());
    }
  } else if (key == "active") {
    bool active = true;
    if (!ctx.ReadBool(v, active)) return true;
    // A root only has its wanted state noted, for Finish to apply; other objects are switched at
    // once, as the inactive root above them still holds them back.
    if (auto it = rootActive_.find(go); it != rootActive_.end()) it->second = active;
    else go->SetActive(active);
  } else if (key == "transform") {
    SetTransform(v, go, ctx);
  } else {
    return false;
  }
  return true;
}

// Applied at once, not queued. Parts that are left out or fail to parse keep their current value,
// so a placement giving only "position" keeps the template's rotation and scale.
void ContentLoader::SetTransform(const ContentValue& v, GameObject* go, ContentContext& ctx) {
  if (!v.isObject()) {
    ctx.Fail("\"transform\" must be an object, got " + v.Describe());
    return;
  }
  ctx.CheckKeys(v, {"position", "rotation", "scale"});
  Transform* t = go->transform();
  if (ContentValue p = v.Find("position")) {
    ContentContext::FieldScope fs(ctx, "transform.position");
    Vector3 pos;
    if (ctx.SetValue(p, typeid(Vector3), &pos)) t->SetLocalPosition(pos);
  }
  if (ContentValue r = v.Find("rotation")) {
    ContentContext::FieldScope fs(ctx, "transform.rotation");
    Quaternion rot;
    if (ctx.SetValue(r, typeid(Quaternion), &rot)) t->SetLocalRotation(rot);
  }
  if (ContentValue s = v.Find("scale")) {
    ContentContext::FieldScope fs(ctx, "transform.scale");
    Vector3 scale;
    if (ctx.SetValue(s, typeid(Vector3), &scale)) t->SetLocalScale(scale);
  }
}

// Adds the components in list order. A bad entry is reported and skipped, and the rest are still
// checked.
void ContentLoader::Components(const ContentValue& list, GameObject* go, const Site& site, const std::string& path,
                               ContentContext& ctx) {
  if (!list) return;
  if (!list.isArray()) {
    ctx.Fail("\"components\" must be an array, got " + list.Describe());
    return;
  }
  for (std::size_t i = 0; i < list.size() && !Stopped(); ++i) {
    ContentValue c = list[i];
    // The previous entry may have moved the location to its component, so it is set back to the
    // object.
    ctx.SetLocation(path);
    if (!c.isObject()) {
      ctx.Fail("component " + std::to_string(i) + ": expected {\"type\": name, \"fields\": {...}}, got " + c.Describe());
      continue;
    }
    std::string typeName;
    ContentValue typeValue = c.Find("type");
    if (!typeValue) {
      ctx.Fail("component " + std::to_string(i) + " has no \"type\"");
      continue;
    }
    if (!ReadName(typeValue, typeName, ctx)) continue;
    if (typeName == TypeOf<Transform>().name()) {
      ctx.Fail("the transform is set by \"transform\", not listed as a component");
      continue;
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) {
      ctx.Fail("unknown component " + ContentText::Quote(typeName));
      continue;
    }
    if (!type->IsA(TypeOf<Component>())) {
      ctx.Fail(ContentText::Quote(typeName) + " is not a component");
      continue;
    }
    ctx.SetLocation(path + "/" + typeName);
    ctx.CheckKeys(c, {"type", "id", "enabled", "fields"});
    Component* comp = go->AddComponent(*type);
    if (!comp) {
      ctx.Fail("component " + ContentText::Quote(typeName) + " cannot be created");
      continue;
    }
    // Registered in the first pass, so fields of any component in the scope can refer to this one,
    // whatever their order.
    RegisterId(c.Find("id"), {go, comp}, *site.scope, ctx);
    if (ContentValue e = c.Find("enabled")) {
      bool enabled = true;
      if (ctx.ReadBool(e, enabled)) comp->SetEnabled(enabled);
    }
    if (ContentValue f = c.Find("fields")) {
      // Fields wait for the second pass, when the ids they may name have been registered.
      if (!f.isObject()) ctx.Fail("\"fields\" must be an object, got " + f.Describe());
      else jobs_.push_back({site.doc, f, comp, site.file, path + "/" + typeName, site.scope});
    }
  }
  // The caller goes on using ctx for the object itself.
  ctx.SetLocation(path);
}

void ContentLoader::Children(const ContentValue& list, GameObject* go, const Site& site, const std::string& path,
                             int depth, ContentContext& ctx) {
  if (!list) return;
  if (!list.isArray()) {
    ctx.Fail("\"children\" must be an array, got " + list.Describe());
    return;
  }
  // Children keep the file's scope, so ids must be unique across the file, not just among
  // siblings.
  Site child{site.doc, site.file, path, site.scope};
  for (std::size_t i = 0; i < list.size() && !Stopped(); ++i) Build(list[i], go->transform(), child, depth + 1);
}

// Each key is a child path below root, such as "Arm/Hand", and the empty key means root itself.
// Its members are properties or the type names of components already on that child; overrides
// never add components.
void ContentLoader::Overrides(const ContentValue& map, GameObject* root, const Site& site, const std::string& path,
                              ContentContext& ctx) {
  if (!map) return;
  if (!map.isObject()) {
    ctx.Fail("\"overrides\" must be an object of child paths, got " + map.Describe());
    return;
  }
  map.ForEachMember([&](const std::string& key, const ContentValue& value) {
    // Returning skips just this member; the iteration goes on, and each later call returns here
    // too.
    if (Stopped()) return;
    GameObject* target = root;
    if (!key.empty()) {
      Transform* t = root->transform()->Find(key);
      target = t ? t->gameObject() : nullptr;
    }
    if (!target) {
      ctx.Fail("override " + ContentText::Quote(key) + ": no such child");
      return;
    }
    std::string here = key.empty() ? path : path + "/" + key;
    ContentContext octx(assets_, errors_, site.file, site.scope);
    octx.SetLocation(here);
    if (!value.isObject()) {
      octx.Fail("an override must be an object, got " + value.Describe());
      return;
    }
    value.ForEachMember([&](const std::string& k, const ContentValue& v) {
      // Properties take effect immediately, and only keys that Property does not know are looked
      // up as component types.
      if (Property(k, v, target, octx)) return;
      if (k == TypeOf<Transform>().name()) {
        octx.Fail("the transform is set by \"transform\", not as a component");
        return;
      }
      const TypeInfo* type = TypeRegistry::Instance().Find(k);
      if (!type || !type->IsA(TypeOf<Component>())) {
        octx.Fail("unknown component " + ContentText::Quote(k));
        return;
      }
      Component* comp = target->GetComponent(*type);
      if (!comp) {
        octx.Fail("no " + ContentText::Quote(k) + " component to override");
        return;
      }
      if (!v.isObject()) {
        octx.Fail("fields of " + ContentText::Quote(k) + " must be an object, got " + v.Describe());
        return;
      }
      // Queued after the template's own job for this component, so these values are written last.
      // With nested templates the outermost placement is queued last and wins. Ids in v are
      // resolved in the scope of the placing file, not the template's.
      jobs_.push_back({site.doc, v, comp, site.file, here + "/" + k, site.scope});
    });
  });
}

}  // namespace sl
