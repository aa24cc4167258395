#pragma once
// Small UI trees for the tests: a screen canvas and elements placed by anchors.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sl::test {

inline Canvas* MakeCanvas(const char* name = "Canvas", int order = 0) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = order;
  return c;
}

inline RectTransform* MakeElement(const char* name, Component* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                                  Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->Set(aMin, aMax, pivot, pos, size);
  return rt;
}

// Records the arguments of its named method "Count".
class Counter : public Component {
  SL_OBJECT(Counter, Component)

 public:
  std::vector<int> calls;
  void Count(int v) { calls.push_back(v); }
};

inline void Counter::Reflect(TypeBuilder<Counter>& t) { t.Method("Count", &Counter::Count); }

}  // namespace sl::test
