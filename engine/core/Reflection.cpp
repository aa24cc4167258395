/*
 * Answers lookups over the type descriptions built by TypeOf. Field, method and IsA queries walk
 * the base_ chain from the type itself upward, and the registry maps names to descriptions it
 * points to but does not own.
 */
#include "engine/core/Reflection.h"

namespace sl {

// On an unknown name out is left as the caller set it.
bool EnumInfo::ValueOf(const std::string& name, int& out) const {
  for (auto& [n, v] : values)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

std::string EnumInfo::NameOf(int v) const {
  // If two names share a value, the first declared wins; an unlisted value comes back as its
  // decimal digits.
  for (auto& [n, val] : values)
    if (val == v) return n;
  return std::to_string(v);
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  if (base_) out = base_->AllFields();
  for (auto& f : fields_) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::FindField(const std::string& name) const {
  // Starting at the derived end lets a field hide a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base_)
    for (auto& f : t->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (auto& m : t->methods_)
      if (m.name == name) return &m;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::Add(const TypeInfo& t) {
  // The first registration of a name wins; a repeat changes neither the map nor the order.
  auto [it, inserted] = byName_.emplace(t.name(), &t);
  if (inserted) ordered_.push_back(&t);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const { return ordered_; }

}  // namespace sl
