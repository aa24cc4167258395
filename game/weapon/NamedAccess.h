#pragma once
// Reaches components of other game rooms through their reflected type, field and method names
// (the names content and named messages use), so this room calls them without linking to them.
// Every look-up answers absent, false or nothing when the type, field or method is not there.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace sl::game {

class NamedAccess {
 public:
  // The first component of that reflected type (or a type derived from it) on go.
  static Component* Find(const GameObject* go, const std::string& typeName);
  // The first such component on an active object of the loaded scenes.
  static Component* FindInScene(const std::string& typeName);
  // A field of that name and C++ type F, or nullptr.
  template <class F>
  static F* Field(Component* c, const std::string& name) {
    const FieldInfo* f = FieldOf(c, name);
    if (!f || f->type != typeid(F)) return nullptr;
    return &f->Get<F>(c);
  }
  static bool SetBool(Component* c, const std::string& name, bool value);
  static bool SetFloat(Component* c, const std::string& name, float value);
  // An int field (0 when absent).
  static int GetInt(Component* c, const std::string& name);
  // The object a reference field names, whether it holds an object or one of its components.
  static GameObject* ObjectOf(Component* c, const std::string& name);
  // The objects of a list field of objects, transforms or components, in list order; an entry
  // whose target is gone reads nullptr. Empty when there is no such list.
  static std::vector<GameObject*> ObjectsOf(Component* c, const std::string& name);
  // A reference field's target as a T (the field may hold the object or a component of it).
  template <class T>
  static T* RefOf(Component* c, const std::string& name) {
    if (auto* r = Field<ObjectRef<T>>(c, name)) return r->get();
    GameObject* go = ObjectOf(c, name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // The object of a reference field of any of the types Ts (or GameObject, Transform, Component).
  template <class... Ts>
  static GameObject* ObjectOfAny(Component* c, const std::string& name) {
    if (GameObject* go = ObjectOf(c, name)) return go;
    GameObject* found = nullptr;
    ((found = found ? found : ComponentObject(Field<ObjectRef<Ts>>(c, name))), ...);
    return found;
  }
  // Calls a named method; false when c is absent or has none of that name.
  static bool Call(Component* c, const std::string& method, const MethodArg& arg = {});

 private:
  template <class T>
  static GameObject* ComponentObject(ObjectRef<T>* r) {
    return r && r->get() ? r->get()->gameObject() : nullptr;
  }
  static const FieldInfo* FieldOf(Component* c, const std::string& name);
};

}  // namespace sl::game
