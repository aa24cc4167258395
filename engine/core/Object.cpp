/*
 * Gives each object an id and a shared liveness cell, and forwards destruction, copying and
 * persistence across scene loads to the current World. Weak handles share the cell, so it can
 * outlive the object; the destructor clears its pointer and they then read null.
 */
#include "engine/core/Object.h"

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"

namespace sl {

namespace {
int NextInstanceId() {
  static int next = 0;
  // The counter is raised before it is returned, so the first id is 1.
  return ++next;
}
}  // namespace

Object::Object() : id_(NextInstanceId()), cell_(std::make_shared<ObjectCell>()) { cell_->object = this; }

Object::~Object() { cell_->object = nullptr; }

template <>
const TypeInfo& TypeOf<Object>() {
  static TypeInfo t = [] {
    TypeInfo info;
    return info;
  }();
  return t;
}

const TypeInfo& Object::GetType() const { return TypeOf<Object>(); }

void Object::Destroy(Object* obj, float delay) {
  if (obj) World::Current().Destroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (obj) World::Current().DestroyImmediate(obj);
}

GameObject* Object::Instantiate(const GameObject* original) {
  return World::Current().Instantiate(original, nullptr, true);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  return World::Current().Instantiate(original, parent, worldPositionStays);
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  GameObject* copy = World::Current().Instantiate(original, parent, true);
  // Placement follows copying, so code that runs inside World's Instantiate does not yet see this
  // position and rotation.
  if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
  return copy;
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (obj) World::Current().DontDestroyOnLoad(obj);
}

}  // namespace sl
