#pragma once
// A component that runs a test's function in its Update, once per frame.
#include <functional>

#include "engine/core/Component.h"

namespace sl::test {

class Probe : public Component {
  SL_OBJECT(Probe, Component)

 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

inline void Probe::Reflect(TypeBuilder<Probe>&) {}

}  // namespace sl::test
