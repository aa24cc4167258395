/*
 * Shows a soldier's floating bar for a while after a hit, keeps it facing the view and fades it
 * out. SetVisible restores the colours and restarts the timer; LateUpdate advances the timer,
 * fades and finally switches the object off. Both Start and SetVisible call Bind, since either may
 * come first.
 */
#include "game/ai/HealthBillboardManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/links/GameController.h"
#include "game/weapon/LevelControl.h"
#include "game/weapon/PlayerCheck.h"

namespace sl::game {

namespace {
// The player's world camera, else the scene's main camera.
Camera* PlayerCamera() {
  LevelControl* level = GameController::Get<LevelControl>();
  PlayerCheck* rig = level ? level->playerCheck() : nullptr;
  if (Camera* c = rig ? rig->cameraMain.get() : nullptr) return c;
  return Camera::main();
}
}  // namespace

void HealthBillboardManager::Reflect(TypeBuilder<HealthBillboardManager>& t) {
  t.Field("decayDuration", &HealthBillboardManager::decayDuration)
      .Field("m_Camera", &HealthBillboardManager::m_Camera)
      .Field("hud", &HealthBillboardManager::hud)
      .Field("bar", &HealthBillboardManager::bar)
      .Field("decayTimer", &HealthBillboardManager::decayTimer)
      .Field("originalColor", &HealthBillboardManager::originalColor)
      .Field("noAlphaColor", &HealthBillboardManager::noAlphaColor);
  t.Method("SetVisible", &HealthBillboardManager::SetVisible);
}

void HealthBillboardManager::Bind() {
  // Binding once matters: a later pass could read half-faded colours and keep them as the
  // originals.
  if (bound_) return;
  bound_ = true;
  if (Transform* h = transform()->Find("HUD")) hud = h->gameObject()->GetComponent<Image>();
  if (Transform* b = transform()->Find("Bar")) bar = b->gameObject()->GetComponent<Image>();
  if (Image* h = hud.get()) originalColor = h->color;
  noAlphaColor = originalColor;
  noAlphaColor.a = 0.0f;
  if (Image* b = bar.get()) barColor_ = b->color;
}

void HealthBillboardManager::Start() {
  Bind();
  m_Camera = PlayerCamera();
  // A hit before Start has already set shown_, and hiding the bar here would swallow that first
  // display.
  if (!shown_) gameObject()->SetActive(false);
}

void HealthBillboardManager::SetVisible() {
  Bind();
  shown_ = true;
  gameObject()->SetActive(true);
  // A new hit during the fade begins the full duration again.
  decayTimer = 0.0f;
  if (Image* h = hud.get()) h->color = originalColor;
  if (Image* b = bar.get()) b->color = barColor_;
}

void HealthBillboardManager::LateUpdate() {
  // Looked up again whenever the reference is empty, so the bar recovers from a camera that was
  // absent or has gone.
  if (!m_Camera) m_Camera = PlayerCamera();
  if (Camera* c = m_Camera.get()) {
    Transform* cam = c->transform();
    // Looks along the camera's forward direction rather than at the camera, which keeps the bar
    // parallel to the screen even near its edges.
    transform()->LookAt(transform()->position() + cam->forward(), cam->up());
  }
  decayTimer += Time::deltaTime;
  const float half = decayDuration / 2.0f;
  if (decayTimer >= half) {
    // With a decayDuration of 2, the bar is fully shown for 1 second; at 1.5 seconds t is 0.5 and
    // it is half faded.
    const float t = (decayTimer - half) / half;
    if (Image* h = hud.get()) h->color = Color::Lerp(originalColor, noAlphaColor, t);
    Color clearBar = barColor_;
    clearBar.a = 0.0f;
    if (Image* b = bar.get()) b->color = Color::Lerp(barColor_, clearBar, t);
  }
  // An inactive object gets no LateUpdate, so the timer rests until SetVisible wakes it.
  if (decayTimer >= decayDuration) gameObject()->SetActive(false);
}

}  // namespace sl::game
