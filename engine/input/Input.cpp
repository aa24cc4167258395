/*
 * Answers input queries from the current InputSystem and turns SDL events into that system's own
 * queued events. HandleSdlEvent converts key codes, finger ids and coordinates, then goes through
 * the Queue functions, which fill an Event and hand it to the system; the query functions read the
 * system's state back. Without an InputSystem, queries return neutral values and queued events are
 * dropped. Positions from SDL are converted to pixels with y up, using the size from screenWidth
 * and screenHeight.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <unordered_map>

#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace sl {

namespace {
// The static vector gives pointers() something that outlives the call to return by reference when
// there is no InputSystem.
const std::vector<Pointer>& NoPointers() {
  static const std::vector<Pointer> none;
  return none;
}

KeyCode FromSdlKey(SDL_Keycode k) {
  // These keys are cast unchanged, so their KeyCode values must equal SDL's key codes; a key whose
  // values differ needs a case in the switch below.
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || k == SDLK_SPACE || k == SDLK_RETURN ||
      k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_DELETE || k == SDLK_COMMA ||
      k == SDLK_MINUS || k == SDLK_PERIOD || k == SDLK_SLASH)
    return static_cast<KeyCode>(k);
  // Both enums must number F1 to F12 consecutively, as the offset carries over: F3 is F1 + 2 on
  // either side.
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    // SDL numbers keypad 0 after keypad 9, so it falls outside the range above and needs its own
    // case.
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    // None makes HandleSdlEvent queue nothing for the key.
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button before the right one, while Mouse1 is right and Mouse2 is middle,
// so an offset would swap them.
KeyCode FromSdlMouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    case SDL_BUTTON_X1: return KeyCode::Mouse3;
    case SDL_BUTTON_X2: return KeyCode::Mouse4;
    default: return KeyCode::None;
  }
}

// Small stable ids for SDL's 64-bit finger ids while they are down.
int FingerIndex(SDL_FingerID id, bool release) {
  static std::unordered_map<SDL_FingerID, int> ids;
  auto it = ids.find(id);
  int n;
  if (it != ids.end()) {
    n = it->second;
  } else {
    n = 0;
    auto used = [&](int v) {
      for (const auto& entry : ids)
        if (entry.second == v) return true;
      return false;
    };
    while (used(n)) ++n;
    ids[id] = n;
  }
  // Erased only after n is read, so the release event still carries the finger's number while the
  // next new finger may take it.
  if (release) ids.erase(id);
  return n;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
  auto* s = InputSystem::Get();
  return s && s->KeyHeld(key);
}
bool Input::GetKeyDown(KeyCode key) {
  auto* s = InputSystem::Get();
  return s && s->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  auto* s = InputSystem::Get();
  return s && s->KeyUp(key);
}
// The range test runs first, so MouseButtonKey only ever sees 0 to 6; other numbers read as not
// pressed.
bool Input::GetMouseButton(int b) { return b >= 0 && b <= 6 && GetKey(MouseButtonKey(b)); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b <= 6 && GetKeyDown(MouseButtonKey(b)); }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b <= 6 && GetKeyUp(MouseButtonKey(b)); }
bool Input::GetButton(const std::string& name) {
  auto* s = InputSystem::Get();
  return s && s->ButtonHeld(name);
}
bool Input::GetButtonDown(const std::string& name) {
  auto* s = InputSystem::Get();
  return s && s->ButtonDown(name);
}
bool Input::GetButtonUp(const std::string& name) {
  auto* s = InputSystem::Get();
  return s && s->ButtonUp(name);
}
float Input::GetAxis(const std::string& name) {
  auto* s = InputSystem::Get();
  // The flag is the only difference from GetAxisRaw, which passes true.
  return s ? s->Axis(name, false) : 0.0f;
}
float Input::GetAxisRaw(const std::string& name) {
  auto* s = InputSystem::Get();
  return s ? s->Axis(name, true) : 0.0f;
}
bool Input::anyKey() {
  auto* s = InputSystem::Get();
  return s && s->AnyKey();
}
bool Input::anyKeyDown() {
  auto* s = InputSystem::Get();
  return s && s->AnyKeyDown();
}
Vector3 Input::mousePosition() {
  auto* s = InputSystem::Get();
  if (!s) return Vector3::zero;
  Vector2 p = s->mousePosition();
  return {p.x, p.y, 0.0f};
}
Vector2 Input::mouseScrollDelta() {
  auto* s = InputSystem::Get();
  return s ? s->scrollDelta() : Vector2::zero;
}
int Input::touchCount() {
  auto* s = InputSystem::Get();
  return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::GetTouch(int i) {
  auto* s = InputSystem::Get();
  // A bad index yields a default Touch instead of reading outside the list.
  if (!s || i < 0 || i >= static_cast<int>(s->touches().size())) return {};
  return s->touches()[static_cast<size_t>(i)];
}
const std::vector<Pointer>& Input::pointers() {
  auto* s = InputSystem::Get();
  return s ? s->pointers() : NoPointers();
}
void Input::SetButtonKeys(const std::string& name, const std::vector<KeyCode>& keys) {
  if (auto* s = InputSystem::Get()) s->SetButtonKeys(name, keys);
}
std::vector<KeyCode> Input::ButtonKeys(const std::string& name) {
  auto* s = InputSystem::Get();
  return s ? s->ButtonKeys(name) : std::vector<KeyCode>{};
}
void Input::SetPointerBlocker(std::function<bool(const Vector2&)> blocker) {
  if (auto* s = InputSystem::Get()) s->SetPointerBlocker(std::move(blocker));
}
int Input::screenWidth() {
  // An open window decides the size; without one the InputSystem's size is used, and 1280 by 720
  // when that is absent too.
  if (Window::main()) return Screen::width();
  auto* s = InputSystem::Get();
  return s ? s->screenWidth() : 1280;
}
int Input::screenHeight() {
  if (Window::main()) return Screen::height();
  auto* s = InputSystem::Get();
  return s ? s->screenHeight() : 720;
}
void Input::SetScreenSize(int w, int h) {
  if (auto* s = InputSystem::Get()) s->SetScreenSize(w, h);
  // With a window open, Screen is left alone, so screenWidth and screenHeight keep reporting
  // Screen's size whatever is passed here.
  if (!Window::main()) Screen::SetSize(w, h);
}

void Input::QueueKey(KeyCode key, bool down) {
  InputSystem::Event e;
  e.kind = InputSystem::Event::Kind::Key;
  e.key = key;
  e.down = down;
  if (auto* s = InputSystem::Get()) s->Queue(e);
}
void Input::QueueMouseMove(const Vector2& position, const Vector2& delta) {
  InputSystem::Event e;
  e.kind = InputSystem::Event::Kind::MouseMove;
  e.position = position;
  e.delta = delta;
  if (auto* s = InputSystem::Get()) s->Queue(e);
}
void Input::QueueScroll(const Vector2& notches) {
  InputSystem::Event e;
  e.kind = InputSystem::Event::Kind::Scroll;
  // Scroll events carry their notches in delta, the field mouse moves use for motion.
  e.delta = notches;
  if (auto* s = InputSystem::Get()) s->Queue(e);
}
void Input::QueueTouch(int fingerId, TouchPhase phase, const Vector2& position) {
  InputSystem::Event e;
  e.kind = InputSystem::Event::Kind::Touch;
  e.finger = fingerId;
  e.phase = phase;
  e.position = position;
  if (auto* s = InputSystem::Get()) s->Queue(e);
}

// The pointer must refer to an SDL_Event, as it is cast unchecked; null is ignored.
void Input::HandleSdlEvent(const void* sdlEvent) {
  if (!sdlEvent) return;
  const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
  const float h = static_cast<float>(screenHeight());
  const float w = static_cast<float>(screenWidth());
  // Window coordinates to drawable pixels (they differ on high-density displays).
  float sx = 1.0f, sy = 1.0f;
  // Only motion and button events look up their window. Others pass 0, which is no valid SDL
  // window id, and keep a scale of 1. A window 800 units wide with 1600 pixels gives sx = 2, so x
  // 100 becomes 200.
  if (SDL_Window* win = SDL_GetWindowFromID(ev.type == SDL_MOUSEMOTION ? ev.motion.windowID
                                            : ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP
                                                ? ev.button.windowID
                                                : 0)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win, &ww, &wh);
    // A window reporting a zero size would otherwise cause a division by zero.
    if (ww > 0 && wh > 0) {
      sx = w / static_cast<float>(ww);
      sy = h / static_cast<float>(wh);
    }
  }
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key queues a single press.
      if (ev.key.repeat) return;
      KeyCode k = FromSdlKey(ev.key.keysym.sym);
      if (k != KeyCode::None) QueueKey(k, ev.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;  // fingers come as touches
      // SDL measures y down from the top: with h = 720, y 20 becomes 700.
      Vector2 p{static_cast<float>(ev.button.x) * sx, h - static_cast<float>(ev.button.y) * sy};
      // Queued ahead of the button so the press comes after its position in the queue. The zero
      // delta keeps a click from adding motion.
      QueueMouseMove(p, Vector2::zero);
      KeyCode k = FromSdlMouseButton(ev.button.button);
      if (k != KeyCode::None) QueueKey(k, ev.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      Vector2 p{static_cast<float>(ev.motion.x) * sx, h - static_cast<float>(ev.motion.y) * sy};
      // A relative motion only changes sign in y; subtracting it from h would be wrong for a
      // difference.
      QueueMouseMove(p, {static_cast<float>(ev.motion.xrel) * sx, -static_cast<float>(ev.motion.yrel) * sy});
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      // SDL reports reversed values for a flipped wheel, and this sign turns them back.
      float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      QueueScroll({sign * static_cast<float>(ev.wheel.x), sign * static_cast<float>(ev.wheel.y)});
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      bool up = ev.type == SDL_FINGERUP;
      // Called for each finger event, so a finger first seen in a motion also gets a number;
      // passing up frees it on release.
      int id = FingerIndex(ev.tfinger.fingerId, up);
      // SDL gives finger positions as fractions of the window, so they scale by the full pixel
      // size and sx and sy play no part.
      Vector2 p{ev.tfinger.x * w, h - ev.tfinger.y * h};
      TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began : (up ? TouchPhase::Ended : TouchPhase::Moved);
      QueueTouch(id, phase, p);
      return;
    }
    default:
      return;
  }
}

}  // namespace sl
