/*
 * Ties a camera to a UI element: enabling and disabling the element switches the camera, and Fit
 * maps the element's rectangle to the camera's viewport.
 */
#include "game/shop/ShopPreviewView.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace sl::game {

void ShopPreviewView::Reflect(TypeBuilder<ShopPreviewView>& t) {
  t.Field("previewCamera", &ShopPreviewView::previewCamera);
}

void ShopPreviewView::OnEnable() {
  if (Camera* c = previewCamera.get()) c->SetEnabled(true);
  // Fitted here as well, so the camera does not start with an outdated viewport.
  Fit();
}

void ShopPreviewView::OnDisable() {
  if (Camera* c = previewCamera.get()) c->SetEnabled(false);
}

void ShopPreviewView::LateUpdate() { Fit(); }

void ShopPreviewView::Fit() {
  Camera* c = previewCamera.get();
  RectTransform* rt = GetComponent<RectTransform>();
  Rect r;
  if (!c || !rt || !rt->GetScreenRect(r)) return;
  // The UI lays out on the input's screen, which is the window's when there is one.
  const float w = static_cast<float>(Input::screenWidth());
  const float h = static_cast<float>(Input::screenHeight());
  // The viewport is in fractions of the screen: x 960 and width 480 on a 1920 wide screen give 0.5
  // and 0.25.
  c->rect = ViewportRect{r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace sl::game
