#pragma once
// The events of buttons, sliders and toggles: calls bound in content (a target object, a named
// method of its components, an argument; sent as a named message, so a missing receiver logs an
// error) followed by listeners added in code. "SetActive" with a flag shows or hides the target
// itself, so a button can open and close panels.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Reflection.h"

namespace sl {

struct PersistentCall {
  ObjectRef<GameObject> target;  // absent once destroyed: the call is skipped
  std::string method;            // a named method of the target's components, or "SetActive"
  MethodArg argument;            // passed as is (an object argument lives in objectArgument)
  ObjectRef<Object> objectArgument;  // an object argument, read when called; absent once destroyed
  bool hasObjectArgument = false;    // the argument is objectArgument
  bool passValue = false;        // pass the event's value (slider, toggle) instead of argument

  void Invoke(const MethodArg& value) const;
};

// Listeners of an event with an argument of type A (void: none).
template <class... A>
class UiEventOf {
 public:
  using Listener = std::function<void(A...)>;

  std::vector<PersistentCall> persistentCalls;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
  }
  // Removes the listeners added in code (bound calls stay).
  void RemoveAllListeners() { listeners_.clear(); }
  void AddPersistentCall(GameObject* target, const std::string& method, const MethodArg& argument = {},
                         bool passValue = false) {
    PersistentCall c;
    c.target = target;
    c.method = method;
    c.argument = argument;
    c.passValue = passValue;
    persistentCalls.push_back(std::move(c));
  }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Bound calls first, then listeners; a listener added during the call runs next time.
  void Invoke(A... args) const {
    MethodArg value = ToArg(args...);
    std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& c : calls) c.Invoke(value);
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(args...);
  }

 private:
  static MethodArg ToArg() { return {}; }
  template <class T>
  static MethodArg ToArg(T v) {
    return MethodArg(v);
  }
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

using UiEvent = UiEventOf<>;

}  // namespace sl
