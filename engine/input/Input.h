#pragma once
// The player's input as the game reads it: keys and mouse buttons (held, and the frame they go
// down and up), named buttons, axes, the pointer and touches. Keyboard and mouse, the on-screen
// touch controls and scripted input (InputScript) all feed the same state; nothing here tells
// them apart. Edges are computed once per frame, before any Update.
//
// Axes: "Horizontal", "Vertical" (keys A/D, W/S and arrows, smoothed by GetAxis; sticks),
// "Mouse X", "Mouse Y" (0.1 per pixel of mouse motion; drag areas), "Mouse ScrollWheel"
// (0.1 per wheel notch). Buttons: named sets of keys (defaults "Fire1" Mouse0/LeftControl,
// "Fire2" Mouse1, "Fire3" Mouse2, "Jump" Space, "Submit" Return, "Cancel" Escape, "Grenade" G,
// "BuyHelath" H) plus the on-screen buttons of that name.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace sl {

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Mouse buttons 0 (left, or the on-screen fire control), 1 (right), 2 (middle), up to 6.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  // Smoothed for keys; [-1, 1] for "Horizontal" and "Vertical"; 0 for an unknown name.
  static float GetAxis(const std::string& name);
  // Without key smoothing.
  static float GetAxisRaw(const std::string& name);
  static bool anyKey();
  static bool anyKeyDown();

  // Pixels from the bottom left (z = 0).
  static Vector3 mousePosition();
  // Wheel notches this frame (y up).
  static Vector2 mouseScrollDelta();
  static int touchCount();
  // Touch i of this frame, 0 <= i < touchCount (a default touch otherwise).
  static Touch GetTouch(int i);
  // The mouse (while its left button is held) and every touch, with who took it.
  static const std::vector<Pointer>& pointers();

  // The keys behind a named button on a desktop (replaces the set).
  static void SetButtonKeys(const std::string& name, const std::vector<KeyCode>& keys);
  static std::vector<KeyCode> ButtonKeys(const std::string& name);
  // Asked when a pointer goes down: true when the screen UI takes it (set by the UI).
  static void SetPointerBlocker(std::function<bool(const Vector2& screenPoint)> blocker);

  // The screen in pixels: the window's drawable size, or a virtual 1280 x 720 headless (set per
  // run; it also sets the renderer's virtual screen). Values below 1 become 1.
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);

  // An SDL event from the window's event loop (an SDL_Event*); the input system subscribes to
  // the main window's events by itself. Mouse and finger positions become drawable pixels.
  static void HandleSdlEvent(const void* sdlEvent);

  // Device events; they take effect at the next frame's input update, in order.
  static void QueueKey(KeyCode key, bool down);
  // The mouse moved to a point (pixels from the bottom left), by delta pixels.
  static void QueueMouseMove(const Vector2& position, const Vector2& delta);
  static void QueueScroll(const Vector2& notches);
  // A finger went down (Began), moved (Moved) or went up (Ended, Canceled) at a point.
  static void QueueTouch(int fingerId, TouchPhase phase, const Vector2& position);
};

}  // namespace sl
