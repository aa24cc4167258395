#pragma once
// A list of handlers raised together, in the order they were added. Raising works on a copy,
// so a handler may add or remove handlers, or destroy the owner of the event.
#include <functional>
#include <utility>
#include <vector>

namespace sl {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; returns an id for Remove.
  int Add(Handler h) {
    handlers_.emplace_back(++lastId_, std::move(h));
    return lastId_;
  }
  AdEvent& operator+=(Handler h) {
    Add(std::move(h));
    return *this;
  }
  void Remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->first == id) {
        handlers_.erase(it);
        return;
      }
    }
  }
  void Clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    auto copy = handlers_;
    for (auto& entry : copy) {
      if (entry.second) entry.second(args...);
    }
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

}  // namespace sl
