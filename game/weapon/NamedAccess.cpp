/*
 * Resolves type, field and method names through reflection and compares C++ types before it
 * touches a field. A caller first finds a component, on one object or among the active ones, and
 * then passes it to the readers, the setters or Call. Nothing is cached here, so each call repeats
 * its look-up; NamedLink keeps a found component for repeated use.
 */
#include "game/weapon/NamedAccess.h"

#include "engine/core/Transform.h"

namespace sl::game {

namespace {
const TypeInfo* Registered(const std::string& typeName) { return TypeRegistry::Instance().Find(typeName); }

template <class T>
GameObject* TargetObject(Component* c, const FieldInfo* f) {
  // The match is exact: a reference to a derived component type is not an ObjectRef<Component>, so
  // such a field has to be read with RefOf or ObjectOfAny, which name the type.
  if (f->type != typeid(ObjectRef<T>)) return nullptr;
  T* t = f->Get<ObjectRef<T>>(c).get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) return t;
  else return t->gameObject();
}
}  // namespace

Component* NamedAccess::Find(const GameObject* go, const std::string& typeName) {
  if (!go) return nullptr;
  const TypeInfo* type = Registered(typeName);
  if (!type) return nullptr;
  for (auto& c : go->components())
    if (c->GetType().IsA(*type)) return c.get();
  return nullptr;
}

Component* NamedAccess::FindInScene(const std::string& typeName) {
  const TypeInfo* type = Registered(typeName);
  if (!type) return nullptr;
  for (GameObject* go : AllGameObjects()) {
    // Only the object's activity is tested; whether the component itself is switched on plays no
    // part.
    if (!go->activeInHierarchy()) continue;
    for (auto& c : go->components())
      if (c->GetType().IsA(*type)) return c.get();
  }
  return nullptr;
}

const FieldInfo* NamedAccess::FieldOf(Component* c, const std::string& name) {
  return c ? c->GetType().FindField(name) : nullptr;
}

// False means that nothing was written, either because the field is missing or because it has
// another type, such as int.
bool NamedAccess::SetBool(Component* c, const std::string& name, bool value) {
  if (bool* b = Field<bool>(c, name)) {
    *b = value;
    return true;
  }
  return false;
}

bool NamedAccess::SetFloat(Component* c, const std::string& name, float value) {
  if (float* f = Field<float>(c, name)) {
    *f = value;
    return true;
  }
  return false;
}

int NamedAccess::GetInt(Component* c, const std::string& name) {
  int* i = Field<int>(c, name);
  // A stored 0 and an absent field give the same answer.
  return i ? *i : 0;
}

GameObject* NamedAccess::ObjectOf(Component* c, const std::string& name) {
  const FieldInfo* f = FieldOf(c, name);
  if (!f) return nullptr;
  // A field has one type, so at most one of these can match; an empty reference falls through to
  // nullptr as well.
  if (GameObject* g = TargetObject<GameObject>(c, f)) return g;
  if (GameObject* g = TargetObject<Transform>(c, f)) return g;
  if (GameObject* g = TargetObject<Component>(c, f)) return g;
  return nullptr;
}

namespace {
template <class T>
bool CollectObjects(Component* c, const FieldInfo* f, std::vector<GameObject*>& out) {
  // False means a list of another type, which tells ObjectsOf to try the next one; an empty list
  // of the right type still returns true.
  if (f->type != typeid(std::vector<ObjectRef<T>>)) return false;
  for (const ObjectRef<T>& r : f->Get<std::vector<ObjectRef<T>>>(c)) {
    T* t = r.get();
    // Lost targets are added as nullptr so that positions in the result match those in the field's
    // list.
    if constexpr (std::is_same_v<T, GameObject>) out.push_back(t);
    else out.push_back(t ? t->gameObject() : nullptr);
  }
  return true;
}
}  // namespace

std::vector<GameObject*> NamedAccess::ObjectsOf(Component* c, const std::string& name) {
  std::vector<GameObject*> out;
  const FieldInfo* f = FieldOf(c, name);
  if (f && !CollectObjects<GameObject>(c, f, out) && !CollectObjects<Transform>(c, f, out))
    CollectObjects<Component>(c, f, out);
  return out;
}

bool NamedAccess::Call(Component* c, const std::string& method, const MethodArg& arg) {
  return c && c->CallMethod(method, arg);
}

}  // namespace sl::game
