/*
 * Drives a rigid body with the input axes and holds it above the ground with a damped spring,
 * worked out anew in each physics step.
 */
#include "game/weapon/RayTest.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace sl::game {

void RayTest::Reflect(TypeBuilder<RayTest>& t) {
  t.Field("moveForce", &RayTest::moveForce)
      .Field("rotateTorque", &RayTest::rotateTorque)
      .Field("hoverHeight", &RayTest::hoverHeight)
      .Field("hoverForce", &RayTest::hoverForce)
      .Field("hoverDamp", &RayTest::hoverDamp);
}

void RayTest::Start() {
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->SetDrag(0.5f);
    rb->SetAngularDrag(0.5f);
  }
}

void RayTest::FixedUpdate() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  rb->AddRelativeForce(Vector3(0.0f, 0.0f, Input::GetAxis("Vertical") * moveForce));
  rb->AddTorque(Vector3(0.0f, Input::GetAxis("Horizontal") * rotateTorque, 0.0f));
  RaycastHit hit;
  // The ray is only hoverHeight long, so above that height no lift acts, and the spring term below
  // is not negative.
  if (Physics::Raycast(transform()->position(), Vector3::down, hit, hoverHeight)) {
    // The damping term opposes vertical speed: height 4, distance 3, force 5, damp 0.5 and a fall
    // of 2 per second give 1 * 5 + 1 = 6.
    float lift = (hoverHeight - hit.distance) * hoverForce - rb->velocity().y * hoverDamp;
    rb->AddForce(Vector3(0.0f, lift, 0.0f), ForceMode::Acceleration);
  }
}

}  // namespace sl::game
