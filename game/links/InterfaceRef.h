#pragma once
// A weak handle to a component through an interface it implements: the type of a field or a
// link that may hold any component of a kind another room defines (a shop, the map variation,
// the offers). It reads as absent once the component is destroyed. Content sets such fields by
// object or component id (RegisterInterfaceRef); Instantiate points them at the copies.
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl::game {

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  // A component of a class that implements I.
  template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T> && std::is_base_of_v<I, T>>>
  InterfaceRef(T* component) {
    Set(component);
  }
  // Any component: the handle is empty when it does not implement I.
  static InterfaceRef Of(Component* component) {
    InterfaceRef r;
    r.Set(component);
    return r;
  }

  // The interface, or nullptr when there is none or its component has been destroyed.
  I* get() const { return component_ ? interface_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The component behind the interface, or nullptr.
  Component* component() const { return component_.get(); }
  void reset() {
    component_.reset();
    interface_ = nullptr;
  }
  bool operator==(const InterfaceRef& o) const { return get() == o.get(); }

  // Points the handle at the image of its component under map (the copy, when instantiating).
  void RemapTargets(const std::function<Object*(Object*)>& map) {
    if (Component* c = component_.get()) Set(dynamic_cast<Component*>(map(c)));
  }

 private:
  void Set(Component* c) {
    interface_ = dynamic_cast<I*>(c);
    component_ = interface_ ? c : nullptr;
  }
  ObjectRef<Component> component_;
  I* interface_ = nullptr;  // the same object as component_, valid while it lives
};

}  // namespace sl::game
