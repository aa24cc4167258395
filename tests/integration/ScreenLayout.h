#pragma once
// What a player sees of the screen UI right now, read from the layout: every text and control
// drawn above the topmost modal layer (a full-screen element that takes touches), in drawing
// order, with the box it fills on the screen. Check() applies the house rules for screens:
// nothing overlaps, nothing leaves the screen or its own rectangle, no text is smaller than
// 3 % of the screen height, labels sit on their buttons, and a modal panel's buttons are at
// least 9 % of the screen height.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControl.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace sl::test {

class ScreenLayout {
 public:
  static constexpr float kMinTextShare = 0.03f;     // of the screen height
  static constexpr float kMinButtonShare = 0.09f;   // panels' buttons, of the screen height
  static constexpr float kSlack = 1.0f;             // pixels of rounding allowed

  struct Item {
    std::string path;
    Rect box;                      // on the screen, pixels
    Rect frame;                    // its own rectangle (texts: the one it is laid out in)
    bool text = false;
    const GameObject* object = nullptr;  // null for touch controls of no canvas
    const GameObject* button = nullptr;  // the control a text is the label of
    float pixelSize = 0.0f;        // texts
    bool wraps = false;
    bool modal = false;            // drawn on a modal layer (a panel)
    const void* owner = nullptr;   // a touch control and its label share it
  };

  // Reads the screen as the UI system would draw it.
  ScreenLayout() {
    W = static_cast<float>(Input::screenWidth());
    H = static_cast<float>(Input::screenHeight());
    UiSystem* ui = UiSystem::Get();
    bool controlsDone = !ui || !ui->showTouchControls;
    for (Canvas* c : ui ? ui->SortedCanvases() : std::vector<Canvas*>{}) {
      if (!c->isActiveAndEnabled() || c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
      if (!controlsDone && c->sortingOrder > ui->touchControlsOrder) {
        FreeControls();
        controlsDone = true;
      }
      Walk(c->gameObject(), c->scaleFactor());
    }
    if (!controlsDone) FreeControls();
  }

  // Breaks of the rules, one line each; empty when the screen reads.
  std::vector<std::string> Check() const {
    std::vector<std::string> out;
    const Rect screen{0, 0, W, H};
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& a = items[i];
      if (!Inside(a.box, screen)) out.push_back(a.path + " leaves the screen: " + Str(a.box));
      if (a.text) {
        if (a.pixelSize < kMinTextShare * H - 0.01f)
          out.push_back(a.path + " is " + Num(a.pixelSize / H * 100.0f) + " % of the screen height");
        if (!Inside(a.box, a.frame)) out.push_back(a.path + " is cut off: " + Str(a.box) + " in " + Str(a.frame));
      }
      if (a.button && !Inside(a.box, ButtonRect(a.button)))
        out.push_back(a.path + " does not sit on its button");
      if (!a.text && a.modal && a.object && a.object->GetComponent<Button>() && a.box.height < kMinButtonShare * H - 0.5f)
        out.push_back(a.path + " is a panel button " + Num(a.box.height / H * 100.0f) + " % of the screen high");
      // A text is not hidden by a pane drawn after it (its own background comes before it).
      for (const Pane& p : panes_) {
        if (!a.text || p.after <= i || Above(p.object, a.object)) continue;
        Rect o = Intersection(a.box, p.box);
        if (o.width > kSlack && o.height > kSlack) out.push_back(a.path + " is covered by " + p.path);
      }
      for (size_t j = i + 1; j < items.size(); ++j) {
        const Item& b = items[j];
        if (Related(a, b)) continue;
        Rect o = Intersection(a.box, b.box);
        if (o.width > kSlack && o.height > kSlack) out.push_back(a.path + " overlaps " + b.path);
      }
    }
    return out;
  }

  const Item* Find(const std::string& pathEnd) const {
    for (const Item& i : items)
      if (i.path.size() >= pathEnd.size() && i.path.compare(i.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
        return &i;
    return nullptr;
  }

  std::vector<Item> items;
  float W = 0, H = 0;

 private:
  // A filled shape drawn over what came before it (a card, a button's face, an icon).
  struct Pane {
    std::string path;
    Rect box;
    const GameObject* object;
    size_t after;  // items drawn before it
  };
  std::vector<Pane> panes_;

  static std::string Num(float v) { return std::to_string(static_cast<int>(v * 10.0f + 0.5f) / 10.0f).substr(0, 4); }
  static std::string Str(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
  }
  static bool Inside(const Rect& in, const Rect& out) {
    return in.x >= out.x - kSlack && in.y >= out.y - kSlack && in.xMax() <= out.xMax() + kSlack &&
           in.yMax() <= out.yMax() + kSlack;
  }
  static Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  static bool Above(const GameObject* up, const GameObject* down) {
    if (!up || !down) return false;
    for (const Transform* t = down->transform(); t; t = t->parent())
      if (t->gameObject() == up) return true;
    return false;
  }
  // A label on its button, a badge on its button, a value on its slider: one thing.
  static bool Related(const Item& a, const Item& b) {
    return (a.owner && a.owner == b.owner) || Above(a.object, b.object) || Above(b.object, a.object);
  }
  static Rect ButtonRect(const GameObject* go) {
    const RectTransform* rt = go->GetComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
  }
  static std::string PathOf(const GameObject* go) {
    std::string p = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
  }
  static bool Visible(const Graphic* g, float alpha) {
    return g && g->enabled() && g->color.a * alpha > 0.05f;
  }

  // A full-screen element that takes touches: what is drawn before it is behind a modal layer.
  bool Blocks(const GameObject* go, const Rect& r) const {
    const Graphic* g = go->GetComponent<Graphic>();
    return g && g->enabled() && g->raycastTarget && r.x <= 1.0f && r.y <= 1.0f && r.xMax() >= W - 1.0f &&
           r.yMax() >= H - 1.0f;
  }

  void Walk(GameObject* go, float ppu) {
    if (!go->activeInHierarchy()) return;
    const float alpha = CanvasGroup::EffectiveAlpha(go);
    if (alpha > 0.05f) {
      if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
        Rect r = rt->screenRect();
        if (Blocks(go, r)) {
          items.clear();
          panes_.clear();
          modal_ = true;
        } else if (IsPane(go, alpha)) {
          panes_.push_back({PathOf(go), r, go, items.size()});
        }
        if (const Text* t = go->GetComponent<Text>(); t && Visible(t, alpha) && !t->text.empty()) {
          items.push_back({PathOf(go), t->InkRect(r, ppu), r, true, go, LabelledControl(go), t->PixelSize(ppu),
                           t->wrap, modal_, nullptr});
        }
        const Selectable* s = go->GetComponent<Selectable>();
        if (s && s->enabled()) items.push_back({PathOf(go), r, r, false, go, nullptr, 0.0f, false, modal_, nullptr});
        else if (IsIcon(go, alpha)) items.push_back({PathOf(go), r, r, false, go, nullptr, 0.0f, false, modal_, nullptr});
        if (const TouchControl* c = go->GetComponent<TouchControl>(); c && UiSystem::OnCanvas(*c)) Control(c, modal_);
      }
    }
    for (Transform* c : go->transform()->children()) Walk(c->gameObject(), ppu);
  }

  static bool IsPane(const GameObject* go, float alpha) {
    const Image* img = go->GetComponent<Image>();
    if (!img || !img->enabled() || img->color.a * alpha < 0.5f) return false;
    return img->sprite.empty() || img->sprite == "shape:rounded" || img->sprite == "shape:circle";
  }

  // A small picture beside a text: an image placed at a point (not stretched), with no children
  // of its own and a text among its siblings (a coin by an amount, a mark by an objective, a picture on a shop card).
  static bool IsIcon(const GameObject* go, float alpha) {
    const Image* img = go->GetComponent<Image>();
    if (!Visible(img, alpha) || go->GetComponent<Selectable>() || go->transform()->childCount() > 0) return false;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt || !(rt->anchorMin == rt->anchorMax)) return false;  // stretched: a background, a shade
    const Transform* parent = go->transform()->parent();
    if (!parent) return false;
    for (const Transform* t : parent->children())
      if (t != go->transform() && t->gameObject()->activeSelf() && t->gameObject()->GetComponent<Text>()) return true;
    return false;
  }

  // The control (button, toggle) a text sits in, when it is the control's own label.
  static const GameObject* LabelledControl(const GameObject* text) {
    for (const Transform* t = text->transform()->parent(); t; t = t->parent()) {
      const GameObject* go = t->gameObject();
      if (go->GetComponent<Button>()) return go;
      if (go->GetComponent<Selectable>()) return nullptr;  // a slider's caption, a toggle's label
      if (go->GetComponent<Graphic>() && !go->GetComponent<Selectable>()) return nullptr;  // a badge, a card
    }
    return nullptr;
  }

  void Control(const TouchControl* c, bool modal) {
    if (!c->isActiveAndEnabled() || c->color.a <= 0.0f) return;
    const bool onCanvas = UiSystem::OnCanvas(*c);
    const GameObject* go = onCanvas ? c->gameObject() : nullptr;
    const std::string path = onCanvas ? PathOf(go) : "touch control " + c->label;
    const Rect r = c->screenRect();
    items.push_back({path, r, r, false, go, nullptr, 0.0f, false, modal, c});
    if (c->label.empty()) return;
    // A round control shows its label inside the circle: within nine tenths of its width.
    Rect frame = r;
    if (c->shape == TouchShape::Circle) {
      const float side = std::min(r.width, r.height) * 0.9f;
      frame = {r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side};
    }
    items.push_back({path + " label", UiSystem::TouchLabelRect(*c), frame, true, go, nullptr,
                     UiSystem::TouchLabelPixels(*c), false, modal, c});
  }

  void FreeControls() {
    for (TouchControl* c : TouchControls::All())
      if (!UiSystem::OnCanvas(*c)) Control(c, modal_);
  }

  bool modal_ = false;
};

}  // namespace sl::test
