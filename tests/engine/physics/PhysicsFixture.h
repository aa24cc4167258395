/*
 * Builds one-collider scene objects for tests and records the callbacks those objects receive. Box
 * and Ball create an object, place it and then add its collider, and BallBody goes through Ball to
 * add a Rigidbody. The tests construct an Application before they call a builder, attach a
 * ContactLog where they want to listen, run frames and compare the logged lines.
 */
#pragma once
// Small scene builders and a contact recorder for the physics tests.
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sl::test {

inline GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size = Vector3::one, int layer = 0,
                       Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(layer);
  go->transform()->SetPosition(pos);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

inline GameObject* Ball(const std::string& name, const Vector3& pos, float radius = 0.5f, int layer = 0,
                        Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(layer);
  go->transform()->SetPosition(pos);
  go->AddComponent<SphereCollider>()->SetRadius(radius);
  return go;
}

// A dynamic sphere without gravity unless asked.
inline Rigidbody* BallBody(const std::string& name, const Vector3& pos, float radius = 0.5f, bool gravity = false) {
  GameObject* go = Ball(name, pos, radius);
  auto* rb = go->AddComponent<Rigidbody>();
  // With gravity off a velocity set by a test is not bent by falling, and a body placed in mid-air
  // stays there for overlap checks.
  rb->SetUseGravity(gravity);
  return rb;
}

// Records every trigger and collision callback of its object, as "Kind:OtherName" lines.
class ContactLog : public Component {
  SL_OBJECT(ContactLog, Component)

 public:
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider* other) override { lines.push_back("Enter:" + other->gameObject()->name()); }
  void OnTriggerStay(Collider* other) override { lines.push_back("Stay:" + other->gameObject()->name()); }
  void OnTriggerExit(Collider* other) override { lines.push_back("Exit:" + other->gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override {
    lines.push_back("Collision:" + c.gameObject->name());
    // Trigger callbacks add nothing here, so index 0 is the first collision even when trigger
    // lines precede it in lines.
    collisions.push_back(c);
  }
  int Count(const std::string& line) const {
    int n = 0;
    // The comparison yields 0 or 1, so only whole-line matches count.
    for (auto& l : lines) n += l == line;
    return n;
  }
};

inline void ContactLog::Reflect(TypeBuilder<ContactLog>&) {}

// One physics step per frame.
inline AppConfig StepPerFrame() {
  AppConfig c;
  // Tests that count Stay lines depend on this: a frame with no step or two would change the
  // count.
  c.frameTime = 0.02f;
  return c;
}

}  // namespace sl::test
