#pragma once
// Timed sequences: C++20 coroutines owned by a component. Inside one:
//   co_await WaitForSeconds(1.5f);   // scaled time
//   co_await NextFrame();
//   co_await WaitUntil([&] { return done; });
//   co_await OtherSequence();        // runs the child to its end first
// They stop when the owner is destroyed or its object deactivated, and on StopAllCoroutines().
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace sl {

class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What a suspended sequence waits for.
  enum class Wait { None, Frame, Seconds, Realtime, Until, Child };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0.0;               // scaled (Seconds) or unscaled (Realtime) time to resume at
    int frame = 0;                    // frame counted when the wait began
    std::function<bool()> predicate;  // for Until
    Handle child;                     // for Child: the nested sequence, owned by this frame
    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    ~promise_type() {
      if (child) child.destroy();
    }
    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    // Awaiting another sequence nests it.
    struct ChildAwaiter {
      Handle child;
      bool await_ready() const noexcept { return !child; }
      void await_suspend(Handle h) noexcept {
        h.promise().wait = Wait::Child;
        h.promise().child = child;
      }
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Coroutine&& c);
    template <class A>
    A&& await_transform(A&& a) {
      return std::forward<A>(a);
    }
  };

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }

  // Hands the frame over to the scheduler (or a parent sequence).
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Runs the sequence (and any nested child) on as far as its waits allow; true once finished.
  static bool Step(Handle h, double scaledTime, double unscaledTime, int frame);

 private:
  Handle handle_;
};

// Resume after this many seconds of scaled time.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume after this many seconds of unscaled time.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume at the next frame's sequence step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume once the predicate holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Coroutine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Identifies a running sequence, for StopCoroutine.
struct CoroutineHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace sl
