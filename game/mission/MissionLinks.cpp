/*
 * Finds components by reflected type name, restarts HUD animations and fills reference fields
 * whose C++ type the caller need not know. The methods are static and share no state; a null or
 * absent input gives nullptr, false or no action. FindInHierarchy builds on FindOn.
 */
#include "game/mission/MissionLinks.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/weapon/NamedAccess.h"

namespace sl::game {

Component* MissionLinks::FindOn(const GameObject* go, const std::string& typeName) {
  if (!go) return nullptr;
  // Climbs from the component's own type through its bases, so a derived type answers to a base's
  // name. With several matches, the earliest in component order wins.
  for (auto& c : go->components())
    for (const TypeInfo* t = &c->GetType(); t; t = t->base())
      if (t->name() == typeName) return c.get();
  return nullptr;
}

Component* MissionLinks::FindInHierarchy(const GameObject* go, const std::string& typeName) {
  if (!go) return nullptr;
  if (Component* c = FindOn(go, typeName)) return c;
  // Depth first: one child's whole subtree is searched before the next sibling.
  for (Transform* child : go->transform()->children())
    if (Component* c = FindInHierarchy(child->gameObject(), typeName)) return c;
  return nullptr;
}

Animator* MissionLinks::AnimatorOf(const GameObject* go) {
  if (!go) return nullptr;
  if (Animator* a = go->GetComponent<Animator>()) return a;
  return go->GetComponentInChildren<Animator>(true);
}

void MissionLinks::Play(Animator* anim) {
  if (!anim) return;
  const auto& controller = anim->runtimeAnimatorController();
  if (!controller || controller->layers().empty()) return;
  const AnimatorLayerDesc& layer = controller->layers()[0];
  // The index is checked against both ends before it is used to read the state's name.
  if (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size())) return;
  anim->Play(layer.states[layer.defaultState].name, 0, 0.0f);
}

bool MissionLinks::SetRef(Component* c, const std::string& name, Component* target) {
  if (!c || !target) return false;
  if (auto* r = NamedAccess::Field<ObjectRef<Component>>(c, name)) {
    *r = target;
    return true;
  }
  if (auto* r = NamedAccess::Field<ObjectRef<Object>>(c, name)) {
    *r = target;
    return true;
  }
  if (auto* r = NamedAccess::Field<ObjectRef<GameObject>>(c, name)) {
    *r = target->gameObject();
    return true;
  }
  if (auto* r = NamedAccess::Field<ObjectRef<Transform>>(c, name)) {
    *r = target->transform();
    return true;
  }
  // The slot holds some other reference type, so its remap hook is used: the callback offers
  // target for the object held and notes that it was called. Reading the field back then confirms
  // that it now leads to target's object.
  const FieldInfo* f = c->GetType().FindField(name);
  if (!f || !f->remap) return false;
  bool set = false;
  f->remap(c, [&](Object*) -> Object* {
    set = true;
    return target;
  });
  return set && NamedAccess::ObjectOf(c, name) == target->gameObject();
}

}  // namespace sl::game
