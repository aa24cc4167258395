/*
 * Merges devices, scripts and on-screen controls into one input state per frame. Events wait in a
 * queue until BeginFrame, where Apply folds them into the device levels, touches and pointers.
 * Next the controls report what they hold, and key levels, named buttons and axes are built in
 * that order, because buttons read the finished keys. The queries compare a level's current and
 * previous value to find edges. A press and release landing in the same update are spread over
 * two, so that the game sees the press.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Window.h"

namespace sl {

namespace {
constexpr float kMousePixelToAxis = 0.1f;   // "Mouse X/Y" per pixel
constexpr float kScrollNotchToAxis = 0.1f;  // "Mouse ScrollWheel" per notch
// A held key takes 1/3 s from 0 to full, or 0.05 per update at 60 updates per second.
constexpr float kKeyAxisRate = 3.0f;        // smoothed key axes move this much per second

float KeyAxis(const std::array<bool, kKeyCodeCount>& held, KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
  float v = 0.0f;
  if (held[static_cast<size_t>(neg1)] || held[static_cast<size_t>(neg2)]) v -= 1.0f;
  if (held[static_cast<size_t>(pos1)] || held[static_cast<size_t>(pos2)]) v += 1.0f;
  return v;
}

// Moves a smoothed key axis towards its target, snapping through zero on a reversal.
float Smooth(float current, float target, float dt) {
  // Turning from 0.8 towards -1 with a 1/60 s step gives -0.05 at once instead of 0.75. Letting go
  // has target 0 and skips the snap, so the value glides from 0.8 to 0.75.
  if (target != 0.0f && current != 0.0f && Mathf::Sign(target) != Mathf::Sign(current)) current = 0.0f;
  return Mathf::MoveTowards(current, target, kKeyAxisRate * dt);
}
}  // namespace

InputSystem::InputSystem() {
  buttonKeys_["Fire1"] = {KeyCode::Mouse0, KeyCode::LeftControl};
  buttonKeys_["Fire2"] = {KeyCode::Mouse1};
  buttonKeys_["Fire3"] = {KeyCode::Mouse2};
  buttonKeys_["Jump"] = {KeyCode::Space};
  buttonKeys_["Submit"] = {KeyCode::Return, KeyCode::KeypadEnter};
  buttonKeys_["Cancel"] = {KeyCode::Escape};
  buttonKeys_["Grenade"] = {KeyCode::G};
  buttonKeys_["BuyHelath"] = {KeyCode::H};
  // BeginFrame updates only names present in buttons_, so a name needs an entry before its state
  // can change.
  for (const auto& [name, keys] : buttonKeys_) buttons_[name];
}

InputSystem::~InputSystem() {
  // Scripts in this list are not owned and may outlive the system; with the flag cleared their
  // destructors don't call back into it.
  for (InputScript* s : scripts_) s->registered_ = false;
  scripts_.clear();
  // The stored pointer is used only while it is still the main window, as a replaced window may be
  // gone together with its hook.
  if (window_ && Window::main() == window_) window_->RemoveEventHook(windowHook_);
}

void InputSystem::FollowWindow() {
  Window* w = Window::main();
  // Checked every frame, so a main window created late or replaced gets its hook at the next
  // update, and an unchanged one isn't hooked twice.
  if (w == window_) return;
  window_ = w;
  if (w) windowHook_ = w->AddEventHook([](const void* e) { Input::HandleSdlEvent(e); });
}

InputSystem* InputSystem::Get() {
  if (!Application::exists()) return nullptr;
  return Application::instance().GetOrCreateSubsystem<InputSystem>();
}

InputScript& InputSystem::live() {
  if (!live_) {
    live_ = std::make_unique<InputScript>();
    live_->live_ = true;
    live_->Play();
  }
  return *live_;
}

void InputSystem::AddScript(InputScript* s) {
  if (std::find(scripts_.begin(), scripts_.end(), s) == scripts_.end()) scripts_.push_back(s);
}

void InputSystem::RemoveScript(InputScript* s) { scripts_.erase(std::remove(scripts_.begin(), scripts_.end(), s), scripts_.end()); }

void InputSystem::AddControl(TouchControl* c) {
  if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) controls_.push_back(c);
}

void InputSystem::RemoveControl(TouchControl* c) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  // The pointer goes on without its control. Its owner is kept, since ownership is decided only
  // when a pointer goes down.
  for (Pointer& p : pointers_)
    if (p.control.get() == c) p.control = nullptr;
}

void InputSystem::SetScreenSize(int w, int h) {
  screenWidth_ = std::max(1, w);
  screenHeight_ = std::max(1, h);
}

void InputSystem::SetButtonKeys(const std::string& name, const std::vector<KeyCode>& keys) {
  buttonKeys_[name] = keys;
  buttons_[name];
}

std::vector<KeyCode> InputSystem::ButtonKeys(const std::string& name) const {
  auto it = buttonKeys_.find(name);
  return it == buttonKeys_.end() ? std::vector<KeyCode>{} : it->second;
}

void InputSystem::SetScriptButton(const std::string& name, bool held) {
  scriptButtons_[name] = held;
  buttons_[name];
}

void InputSystem::SetScriptAxis(const std::string& name, float value) { scriptAxes_[name] = value; }
void InputSystem::ClearScriptAxis(const std::string& name) { scriptAxes_.erase(name); }

bool InputSystem::ButtonHeld(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.now;
}
bool InputSystem::ButtonDown(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.now && !it->second.prev;
}
bool InputSystem::ButtonUp(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && !it->second.now && it->second.prev;
}

float InputSystem::Axis(const std::string& name, bool raw) const {
  const auto& table = raw ? rawAxes_ : axes_;
  auto it = table.find(name);
  return it == table.end() ? 0.0f : it->second;
}

bool InputSystem::AnyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const Level& l) { return l.now; });
}
bool InputSystem::AnyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const Level& l) { return l.now && !l.prev; });
}

// Ended pointers stay listed until the next update, so a finger lifted and put down again in one
// update has two entries; only the unfinished one is returned. The result is good only until
// pointers_ changes.
Pointer* InputSystem::FindPointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id && p.phase != TouchPhase::Ended && p.phase != TouchPhase::Canceled) return &p;
  return nullptr;
}

// The UI is asked first, then the controls from the last added to the first, so a later control
// wins where two overlap.
PointerOwner InputSystem::DecideOwner(int id, const Vector2& p, TouchControl*& control) const {
  control = nullptr;
  if (blocker_ && blocker_(p)) return PointerOwner::Ui;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if (id == Pointer::kMouseId && !(*it)->takesMouse()) continue;
    if ((*it)->HitTest(p)) {
      control = *it;
      return PointerOwner::TouchControl;
    }
  }
  return PointerOwner::None;
}

void InputSystem::PointerBegan(int id, const Vector2& pos) {
  Pointer p;
  p.id = id;
  p.position = pos;
  p.pressPosition = pos;
  p.phase = TouchPhase::Began;
  TouchControl* control = nullptr;
  p.owner = DecideOwner(id, pos, control);
  p.control = control;
  pointers_.push_back(p);
  if (control) control->PointerDown(id, pos);
}

void InputSystem::PointerMoved(int id, const Vector2& pos, const Vector2& delta) {
  Pointer* p = FindPointer(id);
  if (!p) return;
  p->position = pos;
  p->delta += delta;
  // Began stays for the whole update even if the pointer also moves, so the press isn't hidden;
  // delta still collects the motion.
  if (p->phase != TouchPhase::Began) p->phase = TouchPhase::Moved;
  if (TouchControl* c = p->control.get()) c->PointerDrag(id, pos, delta);
}

void InputSystem::PointerEnded(int id, const Vector2& pos, bool canceled) {
  Pointer* p = FindPointer(id);
  if (!p) return;
  p->delta += pos - p->position;
  p->position = pos;
  p->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  if (TouchControl* c = p->control.get()) c->PointerUp(id, pos);
}

// The left button is both a key and a pointer, so it has its own path: the press is offered to the
// UI and the controls before it may count as Mouse0.
void InputSystem::ApplyMouseButton0(bool down, std::vector<Event>& deferred) {
  const size_t m0 = Index(KeyCode::Mouse0);
  if (down) {
    if (device_[m0] || FindPointer(Pointer::kMouseId)) return;
    PointerBegan(Pointer::kMouseId, mousePosition_);
    mouseCaptured_ = pointers_.back().owner != PointerOwner::None;
    // A press taken by the UI leaves device_ false, so Mouse0 isn't held for the game unless a
    // control reports that key. The pointer itself is still tracked.
    if (!mouseCaptured_) device_[m0] = true;
    pressedNow_[m0] = true;
    return;
  }
  if (!FindPointer(Pointer::kMouseId) && !device_[m0]) return;
  // Without the wait, a click down and up within one update would leave the level false at both
  // ends and show no edge.
  if (pressedNow_[m0]) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = KeyCode::Mouse0;
    e.down = false;
    deferred.push_back(e);
    return;
  }
  PointerEnded(Pointer::kMouseId, mousePosition_, false);
  device_[m0] = false;
  mouseCaptured_ = false;
}

void InputSystem::Apply(const Event& e, std::vector<Event>& deferred) {
  switch (e.kind) {
    case Event::Kind::Key: {
      if (!Valid(e.key)) return;
      if (e.key == KeyCode::Mouse0) {
        ApplyMouseButton0(e.down, deferred);
        return;
      }
      size_t i = Index(e.key);
      if (e.down) {
        // A repeated down event for a key already held doesn't mark a new press and so doesn't
        // delay its release.
        if (!device_[i]) pressedNow_[i] = true;
        device_[i] = true;
      } else if (device_[i]) {
        if (pressedNow_[i]) {
          deferred.push_back(e);
        } else {
          device_[i] = false;
        }
      }
      return;
    }
    case Event::Kind::MouseMove:
      mousePosition_ = e.position;
      mouseMotion_ += e.delta;
      if (FindPointer(Pointer::kMouseId)) PointerMoved(Pointer::kMouseId, e.position, e.delta);
      return;
    case Event::Kind::Scroll:
      scroll_ += e.delta;
      return;
    case Event::Kind::Touch: {
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
        return t.fingerId == e.finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
      });
      if (e.phase == TouchPhase::Began) {
        if (it != touches_.end()) return;
        Touch t;
        t.fingerId = e.finger;
        t.position = e.position;
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        // Kept index for index with touches_; nothing is erased while events are applied, so idx
        // below fits both.
        touchBeganNow_.push_back(true);
        PointerBegan(e.finger, e.position);
        return;
      }
      if (it == touches_.end()) return;
      size_t idx = static_cast<size_t>(it - touches_.begin());
      if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
        Vector2 d = e.position - it->position;
        it->deltaPosition += d;
        it->position = e.position;
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        PointerMoved(e.finger, e.position, d);
        return;
      }
      // Ended or canceled: a touch that began during this update ends on the next one.
      if (touchBeganNow_[idx]) {
        // A tap falling whole into update N shows Began at N and Ended at N + 1, and is removed at
        // N + 2.
        deferred.push_back(e);
        return;
      }
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      it->phase = e.phase;
      PointerEnded(e.finger, e.position, e.phase == TouchPhase::Canceled);
      return;
    }
  }
}

// To be run once per frame, before game code reads input: each run moves the current levels into
// prev, so a second run would wipe the edges.
void InputSystem::BeginFrame() {
  FollowWindow();
  ++updateIndex_;
  const float dt = Time::unscaledDeltaTime;

  // Last frame's ended touches and pointers go; the rest become stationary until they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero;
    t.deltaTime = dt;
  }
  touchBeganNow_.assign(touches_.size(), false);
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [](const Pointer& p) { return p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled; }),
                  pointers_.end());
  for (Pointer& p : pointers_) {
    p.phase = TouchPhase::Stationary;
    p.delta = Vector2::zero;
  }
  mouseMotion_ = Vector2::zero;
  scroll_ = Vector2::zero;
  // Cleared before the held-back releases are applied; otherwise they would be put off again.
  pressedNow_.fill(false);

  // Device events: first the releases held back from last frame, then due script steps and the
  // events of this frame, in order.
  std::vector<Event> deferred;
  std::vector<Event> events;
  events.swap(deferred_);
  for (const Event& e : events) Apply(e, deferred);
  if (live_) live_->RunDue(updateIndex_, Time::unscaledTime);
  // A copy is walked because a step may add or remove scripts, and the membership test skips one
  // removed meanwhile.
  std::vector<InputScript*> scripts = scripts_;
  for (InputScript* s : scripts)
    if (std::find(scripts_.begin(), scripts_.end(), s) != scripts_.end()) s->RunDue(updateIndex_, Time::unscaledTime);
  events.clear();
  // Taken after the scripts have run, so events they queue count in this same update.
  events.swap(queued_);
  for (const Event& e : events) Apply(e, deferred);
  deferred_ = std::move(deferred);

  // The on-screen controls report what they hold.
  TouchOutput out;
  std::vector<TouchControl*> controls = controls_;
  for (TouchControl* c : controls) c->Report(out);

  // Keys: the device's and the controls'.
  for (size_t i = 1; i < keys_.size(); ++i) {
    keys_[i].prev = keys_[i].now;
    keys_[i].now = device_[i];
  }
  for (KeyCode k : out.keys)
    if (Valid(k)) keys_[Index(k)].now = true;

  // Named buttons: their desktop keys, the controls and the scripts.
  for (const auto& name : out.buttons) buttons_[name];
  for (auto& [name, level] : buttons_) {
    level.prev = level.now;
    bool held = out.buttons.count(name) > 0;
    auto sb = scriptButtons_.find(name);
    if (sb != scriptButtons_.end() && sb->second) held = true;
    // Sources are combined before edges are taken. With Mouse0 and LeftControl both held for
    // "Fire1", letting go of one keeps the button held and gives no up edge.
    auto bk = buttonKeys_.find(name);
    if (bk != buttonKeys_.end())
      for (KeyCode k : bk->second)
        if (Valid(k) && keys_[Index(k)].now) held = true;
    level.now = held;
  }

  // Axes.
  // Key axes come from the keyboard only; keys reported by sticks already feed their axes.
  const auto& held = device_;
  float h = KeyAxis(held, KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  float v = KeyAxis(held, KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  smoothH_ = Smooth(smoothH_, h, dt);
  smoothV_ = Smooth(smoothV_, v, dt);
  // Rebuilt from nothing each update, so an axis that no source reports any more reads 0.
  axes_.clear();
  rawAxes_.clear();
  // Sources add up, script values included; only the key axes pass a raw value that differs from
  // the smoothed one.
  auto add = [&](const std::string& name, float raw, float smooth) {
    rawAxes_[name] += raw;
    axes_[name] += smooth;
  };
  add("Horizontal", h, smoothH_);
  add("Vertical", v, smoothV_);
  add("Mouse X", mouseMotion_.x * kMousePixelToAxis, mouseMotion_.x * kMousePixelToAxis);
  add("Mouse Y", mouseMotion_.y * kMousePixelToAxis, mouseMotion_.y * kMousePixelToAxis);
  add("Mouse ScrollWheel", scroll_.y * kScrollNotchToAxis, scroll_.y * kScrollNotchToAxis);
  for (const auto& [name, value] : out.axes) add(name, value, value);
  for (const auto& [name, value] : scriptAxes_) add(name, value, value);
  // Key D plus a control's 0.5 would give 1.5 and is cut to 1. The mouse and wheel axes are left
  // unbounded.
  for (const char* name : {"Horizontal", "Vertical"}) {
    rawAxes_[name] = Mathf::Clamp(rawAxes_[name], -1.0f, 1.0f);
    axes_[name] = Mathf::Clamp(axes_[name], -1.0f, 1.0f);
  }
}

}  // namespace sl
