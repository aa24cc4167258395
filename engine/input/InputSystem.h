#pragma once
// The input state of the run and its per-frame update (BeginFrame, order -50, after the window
// has polled its events): device events and due scripted steps are applied in order, pointers
// are handed to the UI or to the on-screen controls, and key, button and axis edges are computed
// once for the frame. Input, InputScript and the touch controls reach it through the Application.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchControl.h"

namespace sl {

class InputScript;
class Window;

class InputSystem : public Subsystem {
 public:
  InputSystem();
  ~InputSystem() override;
  int order() const override { return -50; }
  void BeginFrame() override;

  // The system of the running Application (created on first use); nullptr without one.
  static InputSystem* Get();

  // A raw device event, applied at the next update.
  struct Event {
    enum class Kind { Key, MouseMove, Scroll, Touch } kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    Vector2 position;
    Vector2 delta;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
  };
  void Queue(const Event& e) {
    if (e.kind == Event::Kind::MouseMove) pendingMouse_ = e.position;
    queued_.push_back(e);
  }
  // Where the mouse is once the queued events are applied.
  Vector2 pendingMousePosition() const { return pendingMouse_; }

  // State read by Input.
  bool KeyHeld(KeyCode k) const { return Valid(k) && keys_[Index(k)].now; }
  bool KeyDown(KeyCode k) const { return Valid(k) && keys_[Index(k)].now && !keys_[Index(k)].prev; }
  bool KeyUp(KeyCode k) const { return Valid(k) && !keys_[Index(k)].now && keys_[Index(k)].prev; }
  bool ButtonHeld(const std::string& name) const;
  bool ButtonDown(const std::string& name) const;
  bool ButtonUp(const std::string& name) const;
  float Axis(const std::string& name, bool raw) const;
  bool AnyKey() const;
  bool AnyKeyDown() const;
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 scrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  const std::vector<Pointer>& pointers() const { return pointers_; }

  void SetButtonKeys(const std::string& name, const std::vector<KeyCode>& keys);
  std::vector<KeyCode> ButtonKeys(const std::string& name) const;
  void SetPointerBlocker(std::function<bool(const Vector2&)> b) { blocker_ = std::move(b); }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h);

  // Scripted input: named buttons and axis values held by scripts, and the playing scripts.
  void SetScriptButton(const std::string& name, bool held);
  void SetScriptAxis(const std::string& name, float value);
  void ClearScriptAxis(const std::string& name);
  void AddScript(InputScript* s);
  void RemoveScript(InputScript* s);
  InputScript& live();
  // Input updates run so far (the first update is 0).
  long long updateIndex() const { return updateIndex_; }

  // On-screen controls, in the order they were enabled (later ones are on top).
  void AddControl(TouchControl* c);
  void RemoveControl(TouchControl* c);
  const std::vector<TouchControl*>& controls() const { return controls_; }
  // The player's layout of the controls (TouchControls::SetLayout checks it).
  void SetTouchLayout(const TouchLayout& l) { touchLayout_ = l; }
  const TouchLayout& touchLayout() const { return touchLayout_; }

 private:
  struct Level {
    bool prev = false;
    bool now = false;
  };
  static bool Valid(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  void Apply(const Event& e, std::vector<Event>& deferred);
  void ApplyMouseButton0(bool down, std::vector<Event>& deferred);
  PointerOwner DecideOwner(int id, const Vector2& p, TouchControl*& control) const;
  Pointer* FindPointer(int id);
  void PointerBegan(int id, const Vector2& p);
  void PointerMoved(int id, const Vector2& p, const Vector2& delta);
  void PointerEnded(int id, const Vector2& p, bool canceled);
  void FollowWindow();

  std::vector<Event> queued_;
  std::vector<Event> deferred_;        // releases that came in the frame of their press
  std::array<bool, kKeyCodeCount> device_{};     // held by the keyboard and mouse
  std::array<bool, kKeyCodeCount> pressedNow_{};  // went down during this update's events
  std::array<Level, kKeyCodeCount> keys_{};
  std::map<std::string, std::vector<KeyCode>> buttonKeys_;
  std::map<std::string, Level> buttons_;
  std::unordered_map<std::string, bool> scriptButtons_;
  std::unordered_map<std::string, float> scriptAxes_;
  std::unordered_map<std::string, float> axes_;     // this frame's values
  std::unordered_map<std::string, float> rawAxes_;
  float smoothH_ = 0.0f, smoothV_ = 0.0f;
  Vector2 mousePosition_;
  Vector2 pendingMouse_;
  Vector2 mouseMotion_;   // pixels this update
  Vector2 scroll_;
  bool mouseCaptured_ = false;  // the left button went down on the UI or a control
  std::vector<Touch> touches_;
  std::vector<bool> touchBeganNow_;
  std::vector<Pointer> pointers_;
  std::function<bool(const Vector2&)> blocker_;
  std::vector<TouchControl*> controls_;
  TouchLayout touchLayout_;
  std::vector<InputScript*> scripts_;
  std::unique_ptr<InputScript> live_;
  Window* window_ = nullptr;  // whose events feed the input
  int windowHook_ = 0;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  long long updateIndex_ = -1;
};

}  // namespace sl
