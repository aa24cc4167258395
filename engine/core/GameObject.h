#pragma once
// A named thing in a scene: a tag, a layer, an active flag, a transform and ordered components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace sl {

class Scene;

class GameObject final : public Object {
  SL_OBJECT(GameObject, Object)

 public:
  GameObject();
  ~GameObject() override;

  // A new object in the active scene (under parent when given), active.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

  Transform* transform() const { return transform_; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  // Watchers of the transform hear of a new layer (colliders filter by it).
  void SetLayer(int l);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  Scene* scene() const { return scene_; }

  // Adds a component; Awake and OnEnable run now when the object is active.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T())));
  }
  // Adds a component of a reflected type (content loading); nullptr for abstract types.
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  Component* GetComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named method on every component that has it (active objects only).
  void SendMessage(const std::string& method, const MethodArg& arg = {},
                   SendMessageOptions opt = SendMessageOptions::RequireReceiver);
  // The same on this object and then each ancestor.
  void SendMessageUpwards(const std::string& method, const MethodArg& arg = {},
                          SendMessageOptions opt = SendMessageOptions::RequireReceiver);
  // The same on this object and every descendant.
  void BroadcastMessage(const std::string& method, const MethodArg& arg = {},
                        SendMessageOptions opt = SendMessageOptions::RequireReceiver);

  // The first active object of that name (a path "A/B" searches below root A), or nullptr.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static GameObject* FindGameObjectWithTag(const std::string& tag) { return FindWithTag(tag); }
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Object;
  friend class Transform;
  Component* Attach(std::unique_ptr<Component> c);
  // Calls method on this object's components; counts receivers.
  int Deliver(const std::string& method, const MethodArg& arg);
  void UpdateActiveInHierarchy(bool parentActive);

  Transform* transform_ = nullptr;  // also the first entry of components_
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Scene* scene_ = nullptr;
  size_t worldIndex_ = 0;  // slot in the world's object list
};

// Every live object of the active and the persistent scene with a component of type T.
std::vector<GameObject*> AllGameObjects();

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* c : transform_->children())
    if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* c : transform_->children()) {
    auto sub = c->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

// The first live component of type T in the loaded scenes (active objects unless includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : AllGameObjects())
    if (includeInactive || go->activeInHierarchy())
      if (T* t = go->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* go : AllGameObjects())
    if (includeInactive || go->activeInHierarchy())
      for (T* t : go->GetComponents<T>()) out.push_back(t);
  return out;
}

}  // namespace sl
