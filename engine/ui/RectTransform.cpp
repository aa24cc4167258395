/*
 * Works out where a UI element lies, in its own units, in canvas units and in screen pixels. Each
 * query recomputes the result: Resolve recurses up the parents to the root canvas or the screen,
 * then places each element by layout() on the way back down. canvasRect applies the resulting
 * mapping, and GetScreenRect carries that on to pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Canvas.h"

namespace sl {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("handed", &RectTransform::handed);
}

bool RectTransform::followsHand() const { return handed || gameObject()->GetComponent<TouchControl>() != nullptr; }

bool RectTransform::mirrored() const { return TouchControls::layout().leftHanded && followsHand(); }

RectLayout RectTransform::layout() const {
  RectLayout l = authoredLayout();
  // With the player's layout at its defaults, the authored layout is used untouched.
  if (TouchControls::layout() == TouchLayout{}) return l;
  bool control = gameObject()->GetComponent<TouchControl>() != nullptr;
  if (!handed && !control) return l;
  return TouchControls::Arrange(l, control);
}

void RectTransform::Set(const Vector2& aMin, const Vector2& aMax, const Vector2& pv, const Vector2& pos,
                        const Vector2& size) {
  anchorMin = aMin;
  anchorMax = aMax;
  pivot = pv;
  anchoredPosition = pos;
  sizeDelta = size;
}

void RectTransform::Stretch() { Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

namespace {

// canvas = offset + scale * local
struct Mapping {
  Vector2 offset;
  Vector2 scale{1.0f, 1.0f};
  Vector2 Apply(const Vector2& p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

Rect MapRect(const Mapping& m, const Rect& r) {
  // A negative scale swaps the corners, so they are sorted again: under scale -1, the span 10 to
  // 30 becomes -30 to -10.
  Vector2 a = m.Apply(r.min()), b = m.Apply(r.max());
  return Rect::MinMax({Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}, {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)});
}

bool HasCanvasAbove(const Transform* t) {
  // The search starts at the parent, so an element's own canvas does not count.
  for (const Transform* p = t->parent(); p; p = p->parent())
    if (p->gameObject()->GetComponent<Canvas>()) return true;
  return false;
}

// The element's own rectangle in its parent's space and the mapping of its own space to canvas units.
void Resolve(const RectTransform* rt, Rect& own, Mapping& toCanvas) {
  const Transform* t = rt->transform();
  Canvas* c = rt->gameObject()->GetComponent<Canvas>();
  // Only a root canvas ends the recursion with its own rectangle; a nested one is placed like an
  // ordinary element.
  if (c && !HasCanvasAbove(t)) {
    own = c->rect();
    toCanvas = {};
    return;
  }
  Rect parentRect;
  Mapping parentMap;
  // Only the direct parent is asked. Without a RectTransform there, the element is laid out
  // against the whole screen in canvas units: 1920 pixels at factor 2 give 960.
  const RectTransform* parent = t->parent() ? t->parent()->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (parent) {
    Resolve(parent, parentRect, parentMap);
  } else {
    float s = CanvasLayout::ScaleFactor(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    parentRect = {0.0f, 0.0f, static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
  }
  own = CanvasLayout::Place(parentRect, rt->layout());
  Vector3 ls = t->localScale();
  // Scaling must leave the pivot where it is. With pv.x = 50 and scale 2 the offset is -50, so 50
  // maps to 50 and 60 to 70.
  Vector2 pv{own.x + own.width * rt->pivot.x, own.y + own.height * rt->pivot.y};
  // own space -> parent space: q -> pv + s * (q - pv)
  Mapping local{{pv.x - ls.x * pv.x, pv.y - ls.y * pv.y}, {ls.x, ls.y}};
  // The local mapping applies first and the parent's second, so the local offset passes through
  // the parent's mapping while the scales multiply.
  toCanvas = {parentMap.Apply(local.offset), {parentMap.scale.x * local.scale.x, parentMap.scale.y * local.scale.y}};
}

}  // namespace

Rect RectTransform::rect() const {
  Rect own;
  Mapping m;
  Resolve(this, own, m);
  // Only the size is taken from Resolve, before the element's scale: width 100 with pivot 0.25
  // spans -25 to 75.
  return {-pivot.x * own.width, -pivot.y * own.height, own.width, own.height};
}

Rect RectTransform::canvasRect() const {
  Rect own;
  Mapping m;
  Resolve(this, own, m);
  return MapRect(m, own);
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // Walks on past the first match, so the outermost canvas wins, in line with Resolve's root rule.
  for (const Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

bool RectTransform::GetScreenRect(Rect& out) const {
  Rect r = canvasRect();
  Canvas* c = canvas();
  Vector2 origin;
  float ppu;
  if (c) {
    if (!c->ScreenMapping(origin, ppu)) {
      out = {};
      return false;
    }
  } else {
    origin = Vector2::zero;
    // This is the factor Resolve divided the screen size by, so multiplying leads back to pixels.
    ppu = CanvasLayout::ScaleFactor(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
  }
  out = {origin.x + r.x * ppu, origin.y + r.y * ppu, r.width * ppu, r.height * ppu};
  return true;
}

Rect RectTransform::screenRect() const {
  Rect r;
  // The result flag is dropped; callers that must tell failure from an empty element need
  // GetScreenRect.
  GetScreenRect(r);
  return r;
}

}  // namespace sl
