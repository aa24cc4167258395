/*
 * Turns the two axes into a horizontal move each frame, then checks the action keys whether or not
 * the object moved.
 */
#include "game/weapon/PlayerMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace sl::game {

void PlayerMove::Reflect(TypeBuilder<PlayerMove>& t) {
  t.Field("speed", &PlayerMove::speed)
      .Field("worldDirection", &PlayerMove::worldDirection)
      .Field("rotatePlayer", &PlayerMove::rotatePlayer)
      .Field("spaceAction", &PlayerMove::spaceAction)
      .Field("enterAction", &PlayerMove::enterAction);
}

void PlayerMove::Update() {
  Vector3 input(Input::GetAxis("Horizontal"), 0.0f, Input::GetAxis("Vertical"));
  if (!input.Exactly(Vector3::zero)) {
    Vector3 reference = Vector3::forward;
    if (!worldDirection) {
      Camera* c = Camera::main();
      // The direction from the camera to the object makes positive "Vertical" lead away from the
      // camera: with the camera at (0, 5, -10) and the object at the origin, (0, -5, 10) flattens
      // to (0, 0, 10) and forward is (0, 0, 1).
      Vector3 view = c ? transform()->position() - c->transform()->position() : Vector3::forward;
      view.y = 0.0f;
      // A camera straight above or below leaves no horizontal direction, so world forward stays in
      // use.
      if (view.sqrMagnitude() > 1e-12f) reference = view.normalized();
    }
    Vector3 move = Quaternion::LookRotation(reference) * input;
    // The move keeps the length of the input, so an axis at 0.5 goes at half speed.
    if (move.magnitude() > 0.001f) {
      transform()->SetPosition(transform()->position() + move * speed * Time::deltaTime);
      if (rotatePlayer) transform()->SetRotation(Quaternion::LookRotation(move));
    }
  }
  if (Input::GetKeyDown(KeyCode::Space) && !spaceAction.method.empty()) spaceAction.Invoke();
  if (Input::GetKeyDown(KeyCode::Return) && !enterAction.method.empty()) enterAction.Invoke();
}

}  // namespace sl::game
