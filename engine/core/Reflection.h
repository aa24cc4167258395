#pragma once
// The registry of reflected types: each class declares, in one Reflect function, its fields
// (name, member) and its callable methods (name, member). One registry serves delayed calls by
// name, named messages, animation events, UI button bindings, copying and content loading.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

namespace sl {

class TypeInfo;
template <class T>
const TypeInfo& TypeOf();

// The argument of a named call: nothing, a number, a flag, a text, a vector or an object.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Vector3, Object*>;

enum class ArgKind { None, Int, Float, Bool, String, Vector3, Object };

// Names of an enum's values, for content and inspection.
struct EnumInfo {
  std::vector<std::pair<std::string, int>> values;
  // -1 and false when the name is unknown.
  bool ValueOf(const std::string& name, int& out) const;
  std::string NameOf(int v) const;
};

struct FieldInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<void*(Object*)> address;                        // the member inside an instance
  std::function<void(Object* dst, const Object* src)> copy;     // assigns the member from another instance
  // For object references: rewrites each target through the map (used by Instantiate). Empty otherwise.
  std::function<void(Object* obj, const std::function<Object*(Object*)>& map)> remap;
  std::shared_ptr<EnumInfo> enumInfo;  // set for enum fields
  int enumSize = 0;                    // sizeof the enum's underlying type

  template <class F>
  F& Get(Object* obj) const {
    return *static_cast<F*>(address(obj));
  }
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Object*, const MethodArg&)> call;
};

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  const TypeInfo* base() const { return base_; }
  // A new default instance, or nullptr for abstract types.
  Object* Create() const { return factory_ ? factory_() : nullptr; }
  bool isAbstract() const { return !factory_; }
  // Fields declared by this type only, in declaration order.
  const std::vector<FieldInfo>& ownFields() const { return fields_; }
  // Base fields first, then this type's.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(const std::string& name) const;
  // This type's method of that name, else the nearest base's.
  const MethodInfo* FindMethod(const std::string& name) const;
  bool IsA(const TypeInfo& other) const;

 private:
  template <class C>
  friend class TypeBuilder;
  template <class T>
  friend const TypeInfo& TypeOf();
  std::string name_;
  const TypeInfo* base_ = nullptr;
  std::function<Object*()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

namespace detail {
template <class T>
struct IsObjectRef : std::false_type {};
template <class T>
struct IsObjectRef<ObjectRef<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsRefVector : std::false_type {};
template <class T>
struct IsRefVector<std::vector<ObjectRef<T>>> : std::true_type {
  using Target = T;
};

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, Vector3>) return ArgKind::Vector3;
  else if constexpr (std::is_pointer_v<D>) return ArgKind::Object;
  else static_assert(sizeof(D) == 0, "unsupported argument type for a named method");
}

// Converts a named call's argument to the parameter type, with the usual numeric conversions.
template <class A>
std::remove_cvref_t<A> ArgAs(const MethodArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return {};
  } else if constexpr (std::is_same_v<D, Vector3>) {
    if (auto* v = std::get_if<Vector3>(&arg)) return *v;
    return {};
  } else if constexpr (std::is_pointer_v<D>) {
    if (auto* o = std::get_if<Object*>(&arg)) return dynamic_cast<D>(*o);
    return nullptr;
  } else {
    if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
    if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
    if (auto* b = std::get_if<bool>(&arg)) return static_cast<D>(*b);
    return D{};
  }
}
}  // namespace detail

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A reflected field: copied by Instantiate, set by content, shown by tools.
  template <class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    FieldInfo f;
    f.name = name;
    f.type = typeid(F);
    f.address = [member](Object* o) -> void* { return &(static_cast<C*>(o)->*member); };
    if constexpr (std::is_copy_assignable_v<F>) {
      f.copy = [member](Object* d, const Object* s) {
        static_cast<C*>(d)->*member = static_cast<const C*>(s)->*member;
      };
    }
    if constexpr (detail::IsObjectRef<F>::value) {
      using T = typename detail::IsObjectRef<F>::Target;
      f.remap = [member](Object* o, const std::function<Object*(Object*)>& map) {
        F& ref = static_cast<C*>(o)->*member;
        if (T* t = ref.get()) ref = dynamic_cast<T*>(map(t));
      };
    } else if constexpr (detail::IsRefVector<F>::value) {
      using T = typename detail::IsRefVector<F>::Target;
      f.remap = [member](Object* o, const std::function<Object*(Object*)>& map) {
        for (auto& ref : static_cast<C*>(o)->*member)
          if (T* t = ref.get()) ref = dynamic_cast<T*>(map(t));
      };
    } else if constexpr (requires(F& ref, const std::function<Object*(Object*)>& map) { ref.RemapTargets(map); }) {
      // Another kind of handle that knows how to follow the map.
      f.remap = [member](Object* o, const std::function<Object*(Object*)>& map) {
        (static_cast<C*>(o)->*member).RemapTargets(map);
      };
    }
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  // An enum field with the names content uses for its values.
  template <class E>
  TypeBuilder& Enum(const char* name, E C::*member, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    Field(name, member);
    auto info = std::make_shared<EnumInfo>();
    for (auto& [n, v] : values) info->values.emplace_back(n, static_cast<int>(v));
    info_.fields_.back().enumInfo = info;
    info_.fields_.back().enumSize = sizeof(E);
    return *this;
  }

  // A named method without an argument.
  TypeBuilder& Method(const char* name, void (C::*fn)()) {
    info_.methods_.push_back({name, ArgKind::None, [fn](Object* o, const MethodArg&) { (static_cast<C*>(o)->*fn)(); }});
    return *this;
  }
  // A named method with one argument.
  template <class A>
  TypeBuilder& Method(const char* name, void (C::*fn)(A)) {
    info_.methods_.push_back({name, detail::ArgKindOf<A>(), [fn](Object* o, const MethodArg& a) {
                                (static_cast<C*>(o)->*fn)(detail::ArgAs<A>(a));
                              }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

// The types content can create by name.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  template <class T>
  void Register() {
    Add(TypeOf<T>());
  }
  void Add(const TypeInfo& t);
  const TypeInfo* Find(const std::string& name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::vector<const TypeInfo*> ordered_;
};

// Declares a reflected class: its base for reflection, its type name and its Reflect function,
// which the class defines in its .cpp (it may be empty).
#define SL_OBJECT(T, BaseT)                                                   \
 public:                                                                      \
  using SlBase = BaseT;                                                       \
  static constexpr const char* StaticTypeName = #T;                           \
  const ::sl::TypeInfo& GetType() const override { return ::sl::TypeOf<T>(); } \
  static void Reflect(::sl::TypeBuilder<T>& t);                               \
                                                                              \
 private:

template <>
const TypeInfo& TypeOf<Object>();

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo& info = [] () -> const TypeInfo& {
    static TypeInfo t;
    t.name_ = T::StaticTypeName;
    t.base_ = &TypeOf<typename T::SlBase>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      t.factory_ = [] () -> Object* { return new T(); };
    }
    TypeBuilder<T> b(t);
    T::Reflect(b);
    return t;
  }();
  return info;
}

}  // namespace sl
