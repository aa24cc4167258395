/*
 * Builds the HUD as a tree of objects under one root that also carries the HudDemoController.
 * Three canvases stack by sorting order: the scope at -10, the readouts at 0 and the pause panel
 * at 100. The helpers return the component they make, and Build either stores it in a controller
 * field or binds its event to a controller method by name. The cameras are looked up near the end
 * and must already be in the scene.
 */
#include "game/scenes/HudDemo.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scenes/HudDemoController.h"

namespace sl {

namespace {

const Color kLight{1.0f, 0.97f, 0.9f, 1.0f};
const Color kGold{1.0f, 0.82f, 0.35f, 1.0f};

// With aMin equal to aMax the element hangs on one point of its parent and size is its real size.
// With the anchors apart, size is added to the stretch between them, so zero fills it exactly.
RectTransform* Element(const char* name, Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos,
                       Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->Set(aMin, aMax, pivot, pos, size);
  return rt;
}

// Callers mostly give the same corner as anchor and pivot, which makes pos an inset: {1, 1} with
// {-40, -28} puts the text's top right corner 40 left of and 28 below the parent's.
Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size,
            const std::string& text, float fontSize, TextAnchor align, const Color& color = kLight, bool bold = false) {
  auto* t = Element(name, parent, anchor, anchor, pivot, pos, size)->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  return t;
}

Canvas* MakeCanvas(const char* name, Transform* parent, int order) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = order;
  return c;
}

// The label stretches over the whole background, so it follows the button's size. The click does
// nothing until the caller binds it on the returned button.
Button* MakeButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size,
                   const char* label, const Color& color) {
  RectTransform* rt = Element(name, parent, anchor, anchor, pivot, pos, size);
  auto* bg = rt->gameObject()->AddComponent<Image>();
  bg->sprite = "shape:rounded";
  bg->color = color;
  auto* b = rt->gameObject()->AddComponent<Button>();
  auto* t = Element("Text", rt->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Text>();
  t->text = label;
  // Text scales with the button: a height of 140 gives a size of 58.8.
  t->fontSize = size.y * 0.42f;
  t->alignment = TextAnchor::MiddleCenter;
  t->fontStyle = FontStyle::Bold;
  t->color = kLight;
  return b;
}

}  // namespace

GameObject* HudDemo::Build() {
  GameObject* root = GameObject::Create("HUD");
  auto* ctl = root->AddComponent<HudDemoController>();

  // Play screen: corners of information, the crosshair, the slider and the pause button.
  Canvas* hud = MakeCanvas("HudCanvas", root->transform(), 0);
  Transform* h = hud->transform();
  Label("Balances", h, {1, 1}, {1, 1}, {-40, -28}, {760, 60}, "Gold 1250     Cash 4800", 44, TextAnchor::UpperRight, kGold,
        true);
  Label("Objectives", h, {0, 1}, {0, 1}, {40, -28}, {760, 130}, "Soldiers  0 / 6\nCivilians unharmed", 40,
        TextAnchor::UpperLeft);
  // The text here and in the ammunition readout is a placeholder; the controller's Refresh
  // rewrites both every frame.
  ctl->timerText = Label("Timer", h, {0.5f, 1}, {0.5f, 1}, {0, -22}, {320, 84}, "02:00", 64, TextAnchor::MiddleCenter,
                         kLight, true);
  ctl->ammoText = Label("Ammo", h, {1, 0}, {1, 0}, {-48, 640}, {420, 70}, "5 / 5", 58, TextAnchor::LowerRight, kLight, true);
  Label("Weapon", h, {1, 0}, {1, 0}, {-48, 590}, {420, 50}, "M24 SNIPER", 34, TextAnchor::LowerRight, kGold);

  RectTransform* cross = Element("Crosshair", h, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
  auto* crossImg = cross->gameObject()->AddComponent<Image>();
  crossImg->sprite = "shape:crosshair";
  crossImg->color = {1, 1, 1, 0.9f};
  crossImg->thickness = 4;
  // The image must not catch the pointer, or it would block touches in the middle of the screen.
  crossImg->raycastTarget = false;
  ctl->crosshair = cross->gameObject();

  // Aim speed: a slider with its readout, under the objectives.
  RectTransform* sliderRt = Element("AimSpeed", h, {0, 1}, {0, 1}, {0, 1}, {48, -236}, {520, 70});
  auto* slider = sliderRt->gameObject()->AddComponent<Slider>();
  slider->minValue = 1;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // Sets the start value without raising the change event, so the readout below spells out the
  // same 5 by hand.
  slider->SetValueWithoutNotify(5);
  ctl->aimSpeedText = Label("AimSpeedText", h, {0, 1}, {0, 1}, {48, -180}, {520, 50}, "Aim speed 5", 34,
                            TextAnchor::LowerLeft);
  // Bound by name: the string must match a method registered in HudDemoController::Reflect, as
  // must "Pause" and "Resume" below.
  slider->onValueChanged.AddPersistentCall(root, "SetAimSpeed", {}, true);

  MakeButton("PauseButton", h, {1, 1}, {1, 1}, {-40, -104}, {240, 104}, "PAUSE", {0.15f, 0.15f, 0.15f, 0.6f})
      ->onClick.AddPersistentCall(root, "Pause");

  // The scope: a black vignette, the reticle and the readiness ring, under the readouts and
  // the touch controls.
  Canvas* scopeCanvas = MakeCanvas("ScopeCanvas", root->transform(), -10);
  // One parent for vignette, reticle and ring, so the controller shows or hides the whole scope
  // with a single SetActive.
  GameObject* scope = GameObject::Create("Scope", scopeCanvas->transform());
  scope->AddComponent<RectTransform>()->Stretch();
  // Much wider than the 1080 reticle: the black reaches 1460 units beyond it on either side, which
  // covers wide screens.
  auto* vignette = Element("Vignette", scope->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4000, 1080})
                       ->gameObject()->AddComponent<Image>();
  vignette->sprite = "shape:vignette";
  vignette->color = Color::black;
  vignette->raycastTarget = false;
  auto* reticle = Element("Reticle", scope->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1080})
                      ->gameObject()->AddComponent<Image>();
  reticle->sprite = "shape:reticle";
  reticle->color = {0.02f, 0.02f, 0.02f, 0.95f};
  reticle->thickness = 7;
  reticle->raycastTarget = false;
  auto* ring = Element("Readiness", scope->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 170})
                   ->gameObject()->AddComponent<Image>();
  ring->sprite = "shape:ring";
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = 2;
  // Starts full, meaning ready. The controller empties it at a shot and lets it fill again.
  ring->fillAmount = 1.0f;
  ring->color = {1.0f, 0.78f, 0.3f, 0.9f};
  ring->thickness = 6;
  ring->raycastTarget = false;
  ctl->readiness = ring;
  ctl->scope = scope;
  // Hidden until the controller's Update sees the aim button held.
  scope->SetActive(false);

  // The pause panel, above everything: large button, short text.
  Canvas* panels = MakeCanvas("PanelCanvas", root->transform(), 100);
  RectTransform* panel = Element("PausePanel", panels->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                 {900, 560});
  auto* panelBg = panel->gameObject()->AddComponent<Image>();
  panelBg->sprite = "shape:rounded";
  panelBg->color = {0.08f, 0.07f, 0.06f, 0.85f};
  Label("Title", panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -50}, {800, 110}, "Paused", 84, TextAnchor::MiddleCenter,
        kGold, true);
  MakeButton("Resume", panel->transform(), {0.5f, 0}, {0.5f, 0}, {0, 70}, {460, 140}, "RESUME", {0.75f, 0.45f, 0.15f, 1})
      ->onClick.AddPersistentCall(root, "Resume");
  ctl->pausePanel = panel->gameObject();
  panel->gameObject()->SetActive(false);

  // Sound: the shot stands out of the mix.
  auto* src = root->AddComponent<AudioSource>();
  // The source never starts by itself; the controller plays clips on it as one-shots, so a reload
  // click does not cut off a shot.
  src->playOnAwake = false;
  src->priority = 0;
  ctl->shotSource = src;
  // The controller tests each clip before playing it, so an empty one only means silence.
  ctl->shotSound = AudioClip::Load("audio/rifle_shot.json");
  ctl->reloadSound = AudioClip::Load("audio/magazine_click.json");

  // The scene's cameras, when it has them.
  if (Camera* cam = Camera::main()) {
    // The angle set in the scene becomes the one the zoom returns to, 40 in the demo street.
    // Without a main camera these fields stay unset and the controller skips the zoom.
    ctl->worldCamera = cam;
    ctl->defaultFov = cam->fieldOfView;
    // The search also returns the main camera itself, hence the test; with several child cameras
    // the last one is kept.
    for (Camera* c : cam->GetComponentsInChildren<Camera>())
      if (c != cam) ctl->weaponCamera = c;
  }

  std::string error;
  if (GameObject* touch = TouchControls::Create("input/touch_controls.json", error)) {
    // False keeps the local placement instead of the world one. If creation fails, the error is
    // logged and the HUD still works without touch controls.
    touch->transform()->SetParent(root->transform(), false);
  } else {
    Debug::LogError(error);
  }
  return root;
}

}  // namespace sl
