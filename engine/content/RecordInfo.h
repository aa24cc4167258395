#pragma once
// Plain records (structs that are not Objects, such as a spawn group or a table row) that
// content can fill field by field. A room registers each record once:
//   RecordInfo::Register<AiPlayerPack>("AiPlayerPack")
//       .Field("Count", &AiPlayerPack::Count)
//       .Enum("kind", &AiPlayerPack::kind, {{"Soldier", Kind::Soldier}, {"Civil", Kind::Civil}});
// which also lets content set fields of type AiPlayerPack and std::vector<AiPlayerPack>.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

namespace sl {

struct RecordField {
  std::string name;
  std::type_index type = typeid(void);
  std::function<void*(void*)> address;  // the member inside a record
  std::shared_ptr<EnumInfo> enumInfo;   // set for enum members
  int enumSize = 0;                     // sizeof the enum's underlying type
};

class RecordInfo {
 public:
  template <class R>
  class Builder {
   public:
    explicit Builder(RecordInfo& info) : info_(info) {}
    template <class F>
    Builder& Field(const char* name, F R::*member) {
      RecordField f;
      f.name = name;
      f.type = typeid(F);
      f.address = [member](void* r) -> void* { return &(static_cast<R*>(r)->*member); };
      info_.fields_.push_back(std::move(f));
      return *this;
    }
    template <class E>
    Builder& Enum(const char* name, E R::*member, std::initializer_list<std::pair<const char*, E>> values) {
      static_assert(std::is_enum_v<E>);
      Field(name, member);
      auto e = std::make_shared<EnumInfo>();
      for (auto& [n, v] : values) e->values.emplace_back(n, static_cast<int>(v));
      info_.fields_.back().enumInfo = e;
      info_.fields_.back().enumSize = sizeof(E);
      return *this;
    }

   private:
    RecordInfo& info_;
  };

  // Registers (or re-registers, replacing the fields) record R under a name for messages.
  template <class R>
  static Builder<R> Register(const std::string& name) {
    static_assert(std::is_default_constructible_v<R>);
    RecordInfo& info = Add(typeid(R), typeid(std::vector<R>), name);
    info.resetVector_ = [](void* v, std::size_t n) {
      auto& vec = *static_cast<std::vector<R>*>(v);
      vec.clear();
      vec.resize(n);
    };
    info.vectorSize_ = [](const void* v) { return static_cast<const std::vector<R>*>(v)->size(); };
    info.vectorAt_ = [](void* v, std::size_t i) -> void* { return &(*static_cast<std::vector<R>*>(v))[i]; };
    return Builder<R>(info);
  }
  // The record registered for that type, or nullptr.
  static const RecordInfo* Find(std::type_index type);

  const std::string& name() const { return name_; }
  const std::vector<RecordField>& fields() const { return fields_; }
  const RecordField* FindField(const std::string& name) const;

 private:
  static RecordInfo& Add(std::type_index type, std::type_index vectorType, const std::string& name);
  std::string name_;
  std::vector<RecordField> fields_;
  // std::vector<R> access for the list kind.
  std::function<void(void*, std::size_t)> resetVector_;
  std::function<std::size_t(const void*)> vectorSize_;
  std::function<void*(void*, std::size_t)> vectorAt_;
};

}  // namespace sl
