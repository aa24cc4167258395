/*
 * Keeps the list of enabled canvases, turns pointers into control events, and paints the
 * interface. BeginFrame first follows the main window, then updates hover and routes each UI-owned
 * pointer through Raycast and ControlOf to a Selectable, which pressed_ remembers until release.
 * Render passes the backend's painter to Paint, which draws the canvases in the order that Raycast
 * searches backwards, so what is seen on top is also hit first. Walk supplies the object order for
 * both. Without a backend, Render does nothing while hit testing goes on.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/input/TouchStick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImGuiBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiPainter.h"
#include "engine/render/Window.h"

namespace sl {

namespace {

// Calls f(go, alpha) for the canvas's active objects in drawing order (parents before
// children, siblings in order), with the canvas groups' alpha of each.
void Walk(GameObject* go, float parentAlpha, bool parentIgnored, const std::function<void(GameObject*, float)>& f) {
  // An inactive object ends the walk for its whole subtree.
  if (!go->activeInHierarchy()) return;
  float alpha = parentAlpha;
  // Alphas multiply down the tree: a 0.5 group under a 0.5 parent gives 0.25, but 0.5 if it
  // ignores parent groups. A disabled group passes the parent's alpha on unchanged.
  if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->enabled())
    alpha = (g->ignoreParentGroups || parentIgnored ? 1.0f : parentAlpha) * Mathf::Clamp01(g->alpha);
  f(go, alpha);
  for (Transform* c : go->transform()->children()) Walk(c->gameObject(), alpha, false, f);
}

// One enabled component is enough: a graphic marked as a raycast target, or a selectable even
// without a graphic. Components waiting for destruction no longer count.
bool TakesTouches(GameObject* go) {
  for (auto& c : go->components()) {
    if (c->destroyRequested() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<Selectable*>(c.get())) return true;
  }
  return false;
}

// The control a touch on go works: the first enabled selectable on it or above it.
Selectable* ControlOf(GameObject* go) {
  // A disabled selectable is passed over, so a touch on it can work an enabled one higher up.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (Selectable* s = t->gameObject()->GetComponent<Selectable>(); s && s->enabled()) return s;
  return nullptr;
}

}  // namespace

UiSystem::UiSystem() {
  // The input update asks the UI whether it takes a pointer going down.
  if (Application::exists()) {
    // Raycast also finds plain raycast-target graphics, so a panel with no control on it still
    // takes the pointer. The callback holds this, which is why the destructor clears it.
    Application::instance().GetOrCreateSubsystem<InputSystem>()->SetPointerBlocker(
        [this](const Vector2& p) { return Raycast(p) != nullptr; });
  }
}

UiSystem::~UiSystem() {
  // attachedTo_ is only compared, never dereferenced, as the followed window may be gone by now.
  // The hook is removed only while that window is still the main one.
  if (attachedTo_ && Window::main() == attachedTo_) Window::main()->RemoveEventHook(windowHook_);
  DetachWindow();
  if (Application::exists())
    if (auto* in = Application::instance().GetSubsystem<InputSystem>()) in->SetPointerBlocker(nullptr);
}

UiSystem* UiSystem::Get() {
  if (!Application::exists()) return nullptr;
  return Application::instance().GetOrCreateSubsystem<UiSystem>();
}

void UiSystem::AddCanvas(Canvas* c) {
  // Adding a canvas twice has no effect, so it is not painted twice.
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> v = canvases_;
  // The stable sort keeps equal orders in the order they were added: A, B, C with orders 5, 0, 5
  // come out as B, A, C.
  std::stable_sort(v.begin(), v.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return v;
}

GameObject* UiSystem::Raycast(const Vector2& p) const {
  std::vector<Canvas*> order = SortedCanvases();
  // Canvases are searched from the topmost down, and the first one with a hit ends the search.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas* c = *it;
    if (!c->isActiveAndEnabled()) continue;
    GameObject* hit = nullptr;  // the last one drawn wins
    Walk(c->gameObject(), 1.0f, false, [&](GameObject* go, float) {
      // Only this object is skipped; Walk still visits its children. The alpha is ignored, so a
      // faded-out target can still be hit.
      if (!TakesTouches(go) || !CanvasGroup::AllowsRaycasts(go)) return;
      const RectTransform* rt = go->GetComponent<RectTransform>();
      Rect r;
      if (rt && rt->GetScreenRect(r) && r.Contains(p)) hit = go;
    });
    if (hit) return hit;
  }
  return nullptr;
}

void UiSystem::FollowWindow() {
  Window* w = Window::main();
  if (w == attachedTo_) return;
  // Recorded before attaching, so a failed attach is not tried again each frame while the window
  // stays the same.
  attachedTo_ = w;
  DetachWindow();
  if (!w) return;
  AttachWindow(w->sdlWindow(), w->glContext());
  windowHook_ = w->AddEventHook([this](const void* e) { HandleSdlEvent(e); });
}

void UiSystem::BeginFrame() {
  FollowWindow();
  // Hover follows the mouse.
  Vector3 m = Input::mousePosition();
  Selectable* hover = ControlOf(Raycast({m.x, m.y}));
  // The old control's flag is cleared before the new one is set, so this system marks one hovered
  // control at a time.
  if (Selectable* old = hovered_.get(); old && old != hover) old->hovered_ = false;
  hovered_ = hover;
  if (hover) hover->hovered_ = true;

  for (const Pointer& ptr : Input::pointers()) {
    if (ptr.owner != PointerOwner::Ui) continue;
    auto screenOf = [](Selectable* s) {
      const RectTransform* rt = s->GetComponent<RectTransform>();
      return rt ? rt->screenRect() : Rect{};
    };
    if (ptr.phase == TouchPhase::Began) {
      Selectable* s = ControlOf(Raycast(ptr.position));
      // A press that finds no interactable control is not recorded, so the pointer's later phases
      // are dropped at the lookup below.
      if (!s || !s->IsInteractable()) continue;
      pressed_[ptr.id] = s;
      // A count rather than a flag: with two fingers on one button, lifting one leaves it at 1.
      ++s->pressCount_;
      s->OnPointerDown(ptr.position, screenOf(s));
      continue;
    }
    auto it = pressed_.find(ptr.id);
    if (it == pressed_.end()) continue;
    Selectable* s = it->second.get();
    // The control went away during the press; the entry is dropped without a pointer-up.
    if (!s) {
      pressed_.erase(it);
      continue;
    }
    if (ptr.phase == TouchPhase::Moved) {
      // Drags go to the control that was pressed, even when the pointer has left its rectangle.
      s->OnDrag(ptr.position, screenOf(s));
    } else if (ptr.phase == TouchPhase::Ended || ptr.phase == TouchPhase::Canceled) {
      // The entry goes before the callback runs; s was copied out above, as erasing invalidates
      // the iterator.
      pressed_.erase(it);
      s->pressCount_ = std::max(0, s->pressCount_ - 1);
      // The release counts as inside only if the topmost control there is the pressed one and it
      // is still active. A cancelled touch never does.
      bool inside = ptr.phase == TouchPhase::Ended && ControlOf(Raycast(ptr.position)) == s && s->isActiveAndEnabled();
      s->OnPointerUp(ptr.position, screenOf(s), inside);
    }
  }
}

void UiSystem::PaintCanvas(UiPainter& p, Canvas* c) {
  Vector2 origin;
  float ppu;
  if (!c->ScreenMapping(origin, ppu)) return;
  Walk(c->gameObject(), 1.0f, false, [&](GameObject* go, float alpha) {
    // Skips only this object: a child group that ignores parent groups can still be visible under
    // an alpha of 0.
    if (alpha <= 0.0f) return;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) return;
    Rect r;
    if (!rt->GetScreenRect(r)) return;
    Selectable* own = go->GetComponent<Selectable>();
    for (auto& comp : go->components()) {
      if (comp->destroyRequested() || !comp->enabled()) continue;
      if (auto* g = dynamic_cast<Graphic*>(comp.get())) {
        Color tint = Color::white;
        // A graphic takes the tint of the control that targets it (the one on its object by default).
        if (own && own->target() == g) tint = own->StateColor();
        // The search climbs only while the tint is white, so the nearest control with a non-white
        // state colour wins.
        for (Transform* t = go->transform()->parent(); t && tint == Color::white; t = t->parent())
          if (Selectable* s = t->gameObject()->GetComponent<Selectable>(); s && s->targetGraphic.get() == g)
            tint = s->StateColor();
        g->Paint(p, r, tint, alpha, ppu);
      } else if (auto* s = dynamic_cast<Selectable*>(comp.get())) {
        s->Paint(p, r, alpha, ppu);
      } else if (auto* t = dynamic_cast<TouchControl*>(comp.get()); t && showTouchControls) {
        PaintTouchControl(p, t);
      }
    }
  });
}

float UiSystem::TouchLabelPixels(const TouchControl& c) {
  Rect r = c.screenRect();
  float side = Mathf::Min(r.width, r.height);
  // On a 1080-pixel-high screen a 200 by 120 control gets max(20.4, 33.48) = 33.48 pixels; with a
  // shorter side of 300 the control's own share wins with 51.
  return Mathf::Max(side * 0.17f, kTouchLabelShare * static_cast<float>(Input::screenHeight()));
}

Rect UiSystem::TouchLabelRect(const TouchControl& c) {
  // Size and anchor must match the Text call in PaintTouchControl, or the box no longer fits the
  // drawn label.
  TextBlock b = TextLayout::Lay(c.label, TouchLabelPixels(c), true, 0.0f);
  return TextLayout::Place(b, c.screenRect(), TextAnchor::MiddleCenter);
}

bool UiSystem::OnCanvas(const TouchControl& c) {
  // Needs a RectTransform on the control and a Canvas on it or above it. PaintTouchControls leaves
  // such controls to PaintCanvas, so they are not drawn twice.
  if (!c.GetComponent<RectTransform>()) return false;
  for (const Transform* t = c.transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return true;
  return false;
}

void UiSystem::PaintTouchControl(UiPainter& p, TouchControl* c) {
  if (!c->isActiveAndEnabled() || c->color.a <= 0.0f) return;
  Rect r = c->screenRect();
  Color fill = c->drawColor();
  // Pressing raises the opacity, capped at 1: 0.4 becomes 0.72, while 0.6 would give 1.08 and
  // becomes 1.
  if (c->pressed()) fill.a = Mathf::Min(1.0f, fill.a * 1.8f);
  Color rim{1.0f, 1.0f, 1.0f, Mathf::Min(1.0f, c->drawColor().a * 1.5f)};
  float side = Mathf::Min(r.width, r.height);
  if (c->shape == TouchShape::Circle) {
    p.FillCircle(r.center(), side * 0.5f, fill);
    // The radius is reduced by half the line width, so the rim stays within the filled circle.
    p.Arc(r.center(), side * 0.5f - 1.5f, 0.0f, 2.0f * Mathf::PI, rim, 3.0f);
  } else {
    p.FillRect(r, fill, side * 0.12f);
    p.StrokeRect(r, rim, 3.0f, side * 0.12f);
  }
  if (auto* stick = dynamic_cast<TouchStick*>(c)) {
    Vector2 v = stick->value();
    // The knob moves by up to 35% of the control's size: at x = 1 on a 200-pixel-wide stick it
    // sits 70 pixels right of centre.
    p.FillCircle(r.center() + Vector2{v.x * r.width * 0.35f, v.y * r.height * 0.35f}, side * 0.18f, rim);
  }
  if (c->label.empty()) return;
  Color ink{1, 1, 1, Mathf::Min(0.95f, 0.95f * TouchControls::layout().opacity)};
  p.Text(c->label, r, TouchLabelPixels(*c), ink, TextAnchor::MiddleCenter, true, false, true);
}

void UiSystem::PaintTouchControls(UiPainter& p) {
  for (TouchControl* c : TouchControls::All())
    if (!OnCanvas(*c)) PaintTouchControl(p, c);
}

void UiSystem::Paint(UiPainter& p) {
  // Starting as true when the controls are hidden turns off both places that draw them below.
  bool controlsDrawn = !showTouchControls;
  for (Canvas* c : SortedCanvases()) {
    if (!c->isActiveAndEnabled()) continue;
    // The controls go in just before the first canvas above their order: with 50 and canvases at
    // 0, 50 and 60, they come between 50 and 60.
    if (!controlsDrawn && c->sortingOrder > touchControlsOrder) {
      PaintTouchControls(p);
      controlsDrawn = true;
    }
    PaintCanvas(p, c);
  }
  if (!controlsDrawn) PaintTouchControls(p);
}

bool UiSystem::AttachWindow(void* sdlWindow, void* glContext) {
  DetachWindow();
  auto backend = std::make_unique<ImGuiBackend>();
  if (!backend->Init(sdlWindow, glContext)) return false;
  // Stored only after Init succeeds, so a non-null backend_ means ImGui is running.
  backend_ = std::move(backend);
  return true;
}

void UiSystem::DetachWindow() {
  // Does nothing without a backend, so quitting, reattaching and destruction may each call it.
  if (backend_) backend_->Shutdown();
  backend_.reset();
}

void UiSystem::HandleSdlEvent(const void* ev) {
  if (backend_) backend_->ProcessEvent(ev);
}

void UiSystem::Render() {
  if (!backend_) return;
  UiPainter& p = backend_->BeginFrame();
  Paint(p);
  backend_->EndFrame();
}

// attachedTo_ keeps its value, so FollowWindow does not attach to the same window again.
void UiSystem::OnQuit() { DetachWindow(); }

}  // namespace sl
