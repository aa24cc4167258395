#pragma once
// How content sets (and writes back) a field of each C++ type, keyed by the field's type. The
// room registers numbers, bools, strings, vectors, rotations, colours, layer masks, button
// bindings, templates and lists of them; other rooms add theirs:
//   ContentFieldKinds::RegisterObjectType<Rigidbody>();  // the type, ObjectRef<Rigidbody> and lists
//   ContentFieldKinds::RegisterList<Waypoint>();         // std::vector<Waypoint>
//   AssetCache::RegisterReflected<State>("ai/");         // std::shared_ptr<State> fields
// Enum fields need no kind: their names come from the reflected field.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/ContentContext.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentText.h"
#include "engine/content/ContentValue.h"
#include "engine/content/ContentWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace sl {

class ContentFieldKinds {
 public:
  // Reads value into *dst (a T); returns false after ctx.Fail or after errors reported elsewhere.
  using Parse = std::function<bool(const ContentValue& value, void* dst, ContentContext& ctx)>;
  // Writes *src (a T) into out.
  using Write = std::function<void(const void* src, ContentWriter& out)>;
  struct Kind {
    std::string name;  // for messages, e.g. "Vector3"
    Parse parse;
    Write write;
  };

  static void Register(std::type_index type, std::string name, Parse parse, Write write);
  template <class T>
  static void Register(std::string name, Parse parse, Write write) {
    Register(typeid(T), std::move(name), std::move(parse), std::move(write));
  }
  template <class T>
  static void Register(Parse parse, Write write) {
    Register(typeid(T), "a value", std::move(parse), std::move(write));
  }
  static const Kind* Find(std::type_index type);

  // std::vector<T> for a registered T (up to ContentLimits::kMaxListElements elements).
  template <class T>
  static void RegisterList();
  // std::array<T, N> for a registered T.
  template <class T, std::size_t N>
  static void RegisterArray();
  // ObjectRef<T> and std::vector<ObjectRef<T>>: an id of the same file (or null).
  template <class T>
  static void RegisterRef();
  // A component or object type: registers it for content by name, and its references.
  template <class T>
  static void RegisterObjectType();
  // std::shared_ptr<T> and std::vector<std::shared_ptr<T>>: a content path of an asset (or null).
  // AssetCache::RegisterLoader and RegisterReflected call it.
  template <class T>
  static void RegisterAsset();

  // Links from reflected objects to reflected assets (fields of type std::shared_ptr<T> and
  // std::vector<std::shared_ptr<T>> with T an Object): each target (passed as one more owner),
  // and clearing them. The asset cache uses them to free cycles of assets nothing else holds.
  using LinkVisitor = std::function<void(const std::shared_ptr<Object>& target)>;
  static void ForEachAssetLink(Object* obj, const LinkVisitor& fn);
  static void ClearAssetLinks(Object* obj);
  // How a field type holds such links (RegisterAsset registers it).
  struct Link {
    std::function<void(void* field, const LinkVisitor& fn)> each;
    std::function<void(void* field)> clear;
  };
  static void RegisterLink(std::type_index type, Link link);

  // Writes a value of a registered type; false (and null written) when the type has no kind.
  static bool WriteValue(std::type_index type, const void* src, ContentWriter& out);
  // Writes every reflected field of obj that has a kind (enums by name) as an object of fields.
  static void WriteFields(const Object* obj, ContentWriter& out);

 private:
  // Registers the room's own kinds once, before any other registration or look-up.
  static void EnsureDefaults();
  // A path, an asset written in place (an object) or null, through the AssetCache loader of type.
  static bool ParseAsset(const ContentValue& value, std::type_index type, std::shared_ptr<void>& out,
                         ContentContext& ctx);
};

namespace detail {

template <class T>
std::string ContentTypeName() {
  if constexpr (requires { T::StaticTypeName; }) return T::StaticTypeName;
  else return "Object";
}

// The T named by a content target: the object, its transform, the named component or the
// object's first component of type T.
template <class T>
T* ContentTargetAs(const ContentTarget& t) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return t.gameObject;
  } else if constexpr (std::is_same_v<T, Object>) {
    return t.component ? static_cast<Object*>(t.component) : static_cast<Object*>(t.gameObject);
  } else {
    if (t.component) return dynamic_cast<T*>(t.component);
    if (!t.gameObject) return nullptr;
    for (auto& c : t.gameObject->components())
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
  }
}

}  // namespace detail

template <class T>
void ContentFieldKinds::RegisterList() {
  Register<std::vector<T>>(
      "list",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        if (!v.isArray()) return ctx.Fail("expected an array, got " + v.Describe());
        if (v.size() > ContentLimits::kMaxListElements)
          return ctx.Fail("more than " + std::to_string(ContentLimits::kMaxListElements) + " elements");
        const Kind* kind = Find(typeid(T));
        if (!kind) return ctx.Fail("content cannot set elements of this list");
        auto& list = *static_cast<std::vector<T>*>(dst);
        list.clear();
        list.resize(v.size());
        bool ok = true;
        for (std::size_t i = 0; i < v.size() && !ctx.full(); ++i) {
          ContentContext::FieldScope fs(ctx, "[" + std::to_string(i) + "]");
          ok = kind->parse(v[i], &list[i], ctx) && ok;
        }
        return ok;
      },
      [](const void* src, ContentWriter& out) {
        out.SetArray();
        for (const T& e : *static_cast<const std::vector<T>*>(src)) {
          ContentWriter el = out.Append();
          WriteValue(typeid(T), &e, el);
        }
      });
}

template <class T, std::size_t N>
void ContentFieldKinds::RegisterArray() {
  Register<std::array<T, N>>(
      "array",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        if (!v.isArray() || v.size() != N)
          return ctx.Fail("expected an array of " + std::to_string(N) + " elements, got " +
                          (v.isArray() ? "an array of " + std::to_string(v.size()) : v.Describe()));
        const Kind* kind = Find(typeid(T));
        if (!kind) return ctx.Fail("content cannot set elements of this array");
        auto& arr = *static_cast<std::array<T, N>*>(dst);
        bool ok = true;
        for (std::size_t i = 0; i < N && !ctx.full(); ++i) {
          ContentContext::FieldScope fs(ctx, "[" + std::to_string(i) + "]");
          ok = kind->parse(v[i], &arr[i], ctx) && ok;
        }
        return ok;
      },
      [](const void* src, ContentWriter& out) {
        out.SetArray();
        for (const T& e : *static_cast<const std::array<T, N>*>(src)) {
          ContentWriter el = out.Append();
          WriteValue(typeid(T), &e, el);
        }
      });
}

template <class T>
void ContentFieldKinds::RegisterRef() {
  Register<ObjectRef<T>>(
      "reference to " + detail::ContentTypeName<T>(),
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        auto& ref = *static_cast<ObjectRef<T>*>(dst);
        if (v.isNull()) {
          ref.reset();
          return true;
        }
        const std::string* id = v.GetString();
        if (!id) return ctx.Fail("expected an object id (a string) or null, got " + v.Describe());
        ContentTarget target;
        if (!ctx.Resolve(*id, target)) return false;
        T* obj = detail::ContentTargetAs<T>(target);
        if (!obj) {
          std::string what = target.component ? "component " + ContentText::Quote(*id) + " is not a "
                                              : "object " + ContentText::Quote(*id) + " has no ";
          return ctx.Fail(what + detail::ContentTypeName<T>());
        }
        ref = obj;
        return true;
      },
      [](const void* src, ContentWriter& out) {
        std::string id = out.IdFor(static_cast<const ObjectRef<T>*>(src)->get());
        if (id.empty()) out.SetNull();
        else out.SetString(id);
      });
  RegisterList<ObjectRef<T>>();
}

template <class T>
void ContentFieldKinds::RegisterObjectType() {
  TypeRegistry::Instance().Register<T>();
  RegisterRef<T>();
}

template <class T>
void ContentFieldKinds::RegisterAsset() {
  Register<std::shared_ptr<T>>(
      "asset",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        std::shared_ptr<void> p;
        if (!ParseAsset(v, typeid(T), p, ctx)) return false;
        *static_cast<std::shared_ptr<T>*>(dst) = std::static_pointer_cast<T>(p);
        return true;
      },
      [](const void* src, ContentWriter& out) {
        const T* asset = static_cast<const std::shared_ptr<T>*>(src)->get();
        std::string path;
        if constexpr (std::is_base_of_v<Object, T>) path = out.PathFor(static_cast<const Object*>(asset));
        else path = out.PathFor(asset);
        if (path.empty()) out.SetNull();
        else out.SetString(path);
      });
  RegisterList<std::shared_ptr<T>>();
  if constexpr (std::is_base_of_v<Object, T>) {
    RegisterLink(typeid(std::shared_ptr<T>),
                 {[](void* f, const LinkVisitor& fn) {
                    auto& p = *static_cast<std::shared_ptr<T>*>(f);
                    if (p) fn(std::shared_ptr<Object>(p));
                  },
                  [](void* f) { static_cast<std::shared_ptr<T>*>(f)->reset(); }});
    RegisterLink(typeid(std::vector<std::shared_ptr<T>>),
                 {[](void* f, const LinkVisitor& fn) {
                    for (auto& p : *static_cast<std::vector<std::shared_ptr<T>>*>(f))
                      if (p) fn(std::shared_ptr<Object>(p));
                  },
                  [](void* f) { static_cast<std::vector<std::shared_ptr<T>>*>(f)->clear(); }});
  }
}

}  // namespace sl
