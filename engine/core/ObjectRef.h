#pragma once
// A weak handle to a scene object or component: reads as absent once the target is destroyed.
#include <memory>

#include "engine/core/Object.h"

namespace sl {

template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(T* obj) { Set(obj); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  ObjectRef(const ObjectRef<U>& o) : cell_(o.cellPtr()) {}

  ObjectRef& operator=(T* obj) {
    Set(obj);
    return *this;
  }

  // The target, or nullptr when there is none or it has been destroyed.
  T* get() const { return cell_ && cell_->object ? static_cast<T*>(cell_->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { cell_.reset(); }

  const std::shared_ptr<ObjectCell>& cellPtr() const { return cell_; }

 private:
  void Set(T* obj) {
    if (obj) {
      cell_ = static_cast<const Object*>(obj)->cell();
    } else {
      cell_.reset();
    }
  }
  std::shared_ptr<ObjectCell> cell_;
};

}  // namespace sl
