/*
 * Keeps a slider, its number label and the orbit camera's aiming speeds in step, on a scale where
 * 10 on the slider is a speed of 1.
 */
#include "game/weapon/SliderHandler.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/weapon/RotateAroundCamera.h"

namespace sl::game {

void SliderHandler::Reflect(TypeBuilder<SliderHandler>& t) {
  t.Field("slider", &SliderHandler::slider)
      .Field("cam", &SliderHandler::cam)
      .Method("ValueChanged", &SliderHandler::ValueChanged);
}

void SliderHandler::ShowValue(float value) {
  // The label is a child named "value"; without it the number is simply not shown.
  if (Transform* v = transform()->Find("value"))
    if (Text* text = v->gameObject()->GetComponent<Text>()) text->text = Str(value);
}

void SliderHandler::Start() {
  if (Camera* main = Camera::main()) cam = main->GetComponent<RotateAroundCamera>();
  slider = GetComponent<Slider>();
  Slider* s = slider.get();
  RotateAroundCamera* c = cam.get();
  if (!s) return;
  float value = c ? c->horizontalAimingSpeed * 10.0f : s->value();
  ShowValue(value);
  // Set silently and before the listener is added, so showing the starting value does not save it.
  s->SetValueWithoutNotify(value);
  // The listener holds a reference it checks on each call, not a bare pointer to this handler.
  ObjectRef<SliderHandler> self(this);
  listener_ = s->onValueChanged.AddListener([self](float v) {
    if (SliderHandler* h = self.get()) h->ValueChanged(v);
  });
}

void SliderHandler::ValueChanged(float value) {
  if (RotateAroundCamera* c = cam.get()) {
    c->verticalAimingSpeed = value / 10.0f;
    c->horizontalAimingSpeed = value / 10.0f;
  }
  PlayerPrefs::SetFloat("aimingSpeed", value);
  ShowValue(value);
}

}  // namespace sl::game
