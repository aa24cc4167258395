/*
 * Turns pointer input into orbit velocities, adds these to yaw and pitch, and places the camera on
 * a sphere around the target. The work happens in LateUpdate, and without a target nothing moves.
 * Each pass ends by storing the target's screen point and its offset from the pointer, which the
 * next pass needs to drag the target, so that step has to stay last.
 */
#include "game/weapon/RotateAroundCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace sl::game {

void RotateAroundCamera::Reflect(TypeBuilder<RotateAroundCamera>& t) {
  t.Field("cam", &RotateAroundCamera::cam)
      .Field("isControlable", &RotateAroundCamera::isControlable)
      .Field("screenPoint", &RotateAroundCamera::screenPoint)
      .Field("offset", &RotateAroundCamera::offset)
      .Field("target", &RotateAroundCamera::target)
      .Field("distance", &RotateAroundCamera::distance)
      .Field("xSpeed", &RotateAroundCamera::xSpeed)
      .Field("ySpeed", &RotateAroundCamera::ySpeed)
      .Field("yMinLimit", &RotateAroundCamera::yMinLimit)
      .Field("yMaxLimit", &RotateAroundCamera::yMaxLimit)
      .Field("distanceMin", &RotateAroundCamera::distanceMin)
      .Field("distanceMax", &RotateAroundCamera::distanceMax)
      .Field("smoothTime", &RotateAroundCamera::smoothTime)
      .Field("rotationYAxis", &RotateAroundCamera::rotationYAxis)
      .Field("rotationXAxis", &RotateAroundCamera::rotationXAxis)
      .Field("velocityX", &RotateAroundCamera::velocityX)
      .Field("velocityY", &RotateAroundCamera::velocityY)
      .Field("moveDirection", &RotateAroundCamera::moveDirection)
      .Field("horizontalAimingSpeed", &RotateAroundCamera::horizontalAimingSpeed)
      .Field("verticalAimingSpeed", &RotateAroundCamera::verticalAimingSpeed)
      .Method("SetControllable", &RotateAroundCamera::SetControllable);
}

void RotateAroundCamera::SetControllable(bool value) { isControlable = value; }

float RotateAroundCamera::ClampAngle(float angle, float min, float max) {
  // One turn at most is added or removed before the clamp: with limits of -80 and 80, -400 becomes
  // -40 and passes, while -800 becomes -440 and ends at -80.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Mathf::Clamp(angle, min, max);
}

void RotateAroundCamera::Start() {
  cam = GetComponentInChildren<Camera>();
  Vector3 e = transform()->eulerAngles();
  rotationXAxis = e.x;
  // A yaw set in content wins over the object's own, with zero meaning not set; the pitch is taken
  // from the object regardless.
  if (rotationYAxis == 0.0f) rotationYAxis = e.y;
  // Keeps physics from turning the body against the rotation written in LateUpdate.
  if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetFreezeRotation(true);
}

Vector3 RotateAroundCamera::PointerWorld(float depth) const {
  Vector3 m = Input::mousePosition();
  // The sign applies to both axes, so at -1 a pointer at (300, 200) is projected from (-300,
  // -200).
  Vector3 screen(moveDirection * m.x, moveDirection * m.y, depth);
  Camera* c = cam.get();
  return c ? c->ScreenToWorldPoint(screen) : screen;
}

void RotateAroundCamera::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  if (isControlable) {
    if (Input::GetMouseButton(1)) {
      // Adds to the velocity, so a drag builds up speed: with the default gains an axis value of
      // 0.5 adds 0.5 degrees per frame.
      velocityX += xSpeed * horizontalAimingSpeed * Input::GetAxis("Mouse X") * 0.02f;
      velocityY += ySpeed * verticalAimingSpeed * Input::GetAxis("Mouse Y") * 0.02f;
    }
    // Depth and offset date from the end of the previous pass, so the target follows the pointer's
    // movement and does not jump to it.
    if (Input::GetMouseButton(2)) t->SetPosition(PointerWorld(screenPoint.z) + offset);
    if (Input::GetKeyDown(KeyCode::R)) t->SetPosition(Vector3::zero);
    if (Input::GetKeyDown(KeyCode::T)) moveDirection = -moveDirection;
    distance = Mathf::Clamp(distance - Input::GetAxis("Mouse ScrollWheel"), distanceMin, distanceMax);
  }
  // Runs with control off too, so an orbit under way coasts to rest.
  rotationYAxis += velocityX;
  rotationXAxis = ClampAngle(rotationXAxis - velocityY, yMinLimit, yMaxLimit);
  Quaternion rotation = Quaternion::Euler(rotationXAxis, rotationYAxis, 0.0f);
  transform()->SetRotation(rotation);
  transform()->SetPosition(rotation * Vector3(0.0f, 0.0f, -distance) + t->position());
  // At a frame time of 0.02 and the default smoothTime, k is 0.04 and each velocity keeps 96
  // percent.
  float k = Time::deltaTime * smoothTime;
  velocityX = Mathf::Lerp(velocityX, 0.0f, k);
  velocityY = Mathf::Lerp(velocityY, 0.0f, k);
  if (Camera* c = cam.get()) {
    // Measured after the camera has moved, so the stored point matches the new view.
    screenPoint = c->WorldToScreenPoint(t->position());
    offset = t->position() - PointerWorld(screenPoint.z);
  }
}

}  // namespace sl::game
