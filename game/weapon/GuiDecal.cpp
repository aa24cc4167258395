/*
 * Builds a separate canvas object with a single image when the component starts, then refreshes
 * the image's sprite, visibility and rectangle on every late update.
 */
#include "game/weapon/GuiDecal.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sl::game {

void GuiDecal::Reflect(TypeBuilder<GuiDecal>& t) {
  t.Field("positionReference", &GuiDecal::positionReference)
      .Field("icon", &GuiDecal::icon)
      .Field("iconSize", &GuiDecal::iconSize)
      .Field("MainCamera", &GuiDecal::MainCamera)
      .Field("toplama", &GuiDecal::toplama);
}

Image* GuiDecal::image() const { return image_.get(); }

void GuiDecal::Start() {
  GameObject* root = GameObject::Create(gameObject()->name() + " Decal");
  root->AddComponent<RectTransform>()->Stretch();
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 10;
  GameObject* pic = GameObject::Create("Icon", root->transform());
  pic->AddComponent<RectTransform>();
  Image* img = pic->AddComponent<Image>();
  img->sprite = icon;
  img->raycastTarget = false;
  canvas_ = root;
  image_ = img;
  // Runs one layout pass at once, so the image has its rectangle without waiting for the next late
  // update.
  LateUpdate();
}

void GuiDecal::LateUpdate() {
  Image* img = image_.get();
  GameObject* root = canvas_.get();
  if (!img || !root) return;
  img->SetEnabled(!icon.empty());
  img->sprite = icon;
  // The rectangle is set in canvas units, so pixel values are divided by the scale: at a factor of
  // 2, the 60 pixel side becomes 30 units and the 10 pixel margin 5.
  float ppu = root->GetComponent<Canvas>()->scaleFactor();
  if (ppu <= 0.0f) ppu = 1.0f;
  if (RectTransform* rt = img->GetComponent<RectTransform>())
    rt->Set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {kLeft / ppu, -kTop / ppu}, {kSize / ppu, kSize / ppu});
}

void GuiDecal::OnDestroy() {
  // The root was created without this object as its parent, so it has to be destroyed explicitly.
  if (GameObject* root = canvas_.get()) Object::Destroy(root);
}

}  // namespace sl::game
