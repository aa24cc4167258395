/*
 * Adds look input to two wanted rotations, yaw for the body and pitch for the camera pivot, and
 * writes them to the transforms. Init has to come first, because it seeds both rotations from the
 * current pose; LookRotation then builds on them once a frame. Each call ends by choosing the
 * sensitivities that the next call will use.
 */
#include "game/weapon/MouseLookClamp.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/links/GameController.h"
#include "game/progress/PlayerSettings.h"
#include "game/weapon/LevelView.h"
#include "game/weapon/SniperScriptLPFP.h"

namespace sl::game {

void MouseLookClamp::Init(Transform* character, Transform* camera, SniperScriptLPFP* gm) {
  GunManager = gm;
  if (character) m_CharacterTargetRot = character->localRotation();
  if (camera) m_CameraTargetRot = camera->localRotation();
  smoothTimeBackup = smoothTime;
  LevelView* level = GameController::Get<LevelView>();
  zoom = level ? level->zoom() : nullptr;
}

void MouseLookClamp::LookRotation(Transform* character, Transform* camera) {
  float yRot = Input::GetAxis("Mouse X") * XSensitivity;
  float xRot = Input::GetAxis("Mouse Y") * YSensitivity * (PlayerSettings::InvertLook() ? -1.0f : 1.0f);
  m_CharacterTargetRot = m_CharacterTargetRot * Quaternion::Euler(0.0f, yRot, 0.0f);
  m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-xRot, 0.0f, 0.0f);
  if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
  if (clampHorizontalRotation) m_CharacterTargetRot = ClampRotationAroundYAxis(m_CharacterTargetRot);

  // The wanted rotations stay unnormalised after a clamp; transforms get unit rotations.
  Quaternion body = m_CharacterTargetRot.normalized();
  Quaternion pivot = m_CameraTargetRot.normalized();
  if (smooth) {
    // smoothTime acts as a rate, so a larger value turns faster: 5 at a frame of 0.02 s covers 10%
    // of the remaining turn.
    float t = smoothTime * Time::deltaTime;
    if (character) character->SetLocalRotation(Quaternion::Slerp(character->localRotation(), body, t));
    if (camera) camera->SetLocalRotation(Quaternion::Slerp(camera->localRotation(), pivot, t));
  } else {
    if (character) character->SetLocalRotation(body);
    if (camera) camera->SetLocalRotation(pivot);
  }

  // Without a rifle the sensitivities keep their last values.
  if (SniperScriptLPFP* gm = GunManager.get()) {
    if (gm->isAiming) {
      // The field of view comes from gunCamera while CCTVCamera is set and from MainCamera
      // otherwise; if the chosen one is absent, the zoom factor is 1.
      const Camera* view = gm->CCTVCamera ? gm->gunCamera.get() : gm->MainCamera.get();
      const float zoom = view ? ZoomScale(view->fieldOfView, gm->aimFOV) : 1.0f;
      const float scope = AimOff * (PlayerSettings::ScopeSensitivity() / PlayerSettings::kDefaultScopeSensitivity) * zoom;
      XSensitivity = scope;
      YSensitivity = scope;
    } else {
      // At the default hip setting the ratio is 1, so AimOn 0.7 gives 0.7 for yaw and half of it,
      // 0.35, for pitch.
      const float hip = AimOn * (PlayerSettings::HipSensitivity() / PlayerSettings::kDefaultHipSensitivity);
      XSensitivity = hip;
      YSensitivity = hip * 0.5f;
    }
  }
}

float MouseLookClamp::ZoomScale(float fovDegrees, float scopeFovDegrees) {
  constexpr float kMaxFov = 179.0f;  // a view narrower than a half turn [Units: degrees]
  // The range tests are negated as a whole so that NaN, which fails every comparison, also ends in
  // the neutral factor 1.
  if (!(fovDegrees > 0.0f && fovDegrees < kMaxFov) || !(scopeFovDegrees > 0.0f && scopeFovDegrees < kMaxFov))
    return 1.0f;
  if (fovDegrees == scopeFovDegrees) return 1.0f;
  // The tangent of half the angle is proportional to the width of the view, which the angle itself
  // is not: 30 degrees against a scope of 60 gives 0.268 / 0.577, about 0.46.
  return std::tan(0.5f * Mathf::Deg2Rad * fovDegrees) / std::tan(0.5f * Mathf::Deg2Rad * scopeFovDegrees);
}

namespace {
// Limits the turn of q about one axis to [lo, hi] degrees, leaving the other components as they are.
Quaternion ClampAxis(Quaternion q, float Quaternion::*axis, float lo, float hi) {
  // Dividing by w turns the chosen component into the tangent of half the angle. A pitch of 100
  // degrees gives tan 50 = 1.19, which reads back as 100, is clamped to 90 and is stored as tan 45
  // = 1.
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;
  float angle = Mathf::Clamp(2.0f * Mathf::Rad2Deg * std::atan(q.*axis), lo, hi);
  q.*axis = std::tan(0.5f * Mathf::Deg2Rad * angle);
  return q;
}
}  // namespace

Quaternion MouseLookClamp::ClampRotationAroundXAxis(Quaternion q) const {
  return ClampAxis(q, &Quaternion::x, MinimumX, MaximumX);
}

// The limits count from zero local yaw, not from the yaw the body had at Init.
Quaternion MouseLookClamp::ClampRotationAroundYAxis(Quaternion q) const {
  return ClampAxis(q, &Quaternion::y, MinimumY, MaximumY);
}

}  // namespace sl::game
