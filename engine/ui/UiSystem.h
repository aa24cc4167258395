#pragma once
// Runs the screen UI: each frame (BeginFrame, order 100, after the input update) it hands the
// pointers the UI took to the buttons, sliders and toggles under them, and in windowed runs it
// draws every canvas and the on-screen touch controls with ImGui (Render, order 100: after the
// cameras, before the frame is shown). Layout and hit testing work headless on the virtual screen.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Subsystem.h"
#include "engine/input/Rect.h"

namespace sl {

class Canvas;
class GameObject;
class ImGuiBackend;
class Selectable;
class TouchControl;
class UiPainter;

class UiSystem : public Subsystem {
 public:
  UiSystem();
  ~UiSystem() override;
  int order() const override { return 100; }
  void BeginFrame() override;
  void Render() override;
  void OnQuit() override;

  // The system of the running Application (created on first use); nullptr without one.
  static UiSystem* Get();

  // Starts drawing into the window's GL context (an SDL_Window* and its SDL_GLContext); false
  // with an error logged when ImGui cannot start there. The system attaches to the main window
  // by itself at the start of a frame.
  bool AttachWindow(void* sdlWindow, void* glContext);
  void DetachWindow();
  bool windowAttached() const { return backend_ != nullptr; }
  // Passes a window event (an SDL_Event*) to ImGui.
  void HandleSdlEvent(const void* sdlEvent);

  // The topmost element under a screen point that takes touches (a raycast-target graphic or a
  // control), across canvases by sorting order; nullptr when none.
  GameObject* Raycast(const Vector2& screenPoint) const;
  // Draws every canvas and the touch controls through a painter.
  void Paint(UiPainter& painter);

  // On-screen touch controls are drawn above canvases of at most this sorting order; a control
  // on a canvas's object is drawn with that canvas instead, under the object's children (a
  // count badge on a button).
  int touchControlsOrder = 50;
  bool showTouchControls = true;

  // A touch control's label: its size in pixels (never under kTouchLabelShare of the screen
  // height) and the box it fills, centred on the control.
  static constexpr float kTouchLabelShare = 0.031f;
  static float TouchLabelPixels(const TouchControl& c);
  static Rect TouchLabelRect(const TouchControl& c);
  // The control is on a UI element of a canvas's tree.
  static bool OnCanvas(const TouchControl& c);

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  // The enabled canvases by sorting order (then the order they were enabled).
  std::vector<Canvas*> SortedCanvases() const;

 private:
  void PaintCanvas(UiPainter& p, Canvas* c);
  void PaintTouchControls(UiPainter& p);
  static void PaintTouchControl(UiPainter& p, TouchControl* c);

  std::vector<Canvas*> canvases_;
  std::map<int, ObjectRef<Selectable>> pressed_;  // pointer id -> the control it went down on
  ObjectRef<Selectable> hovered_;
  void FollowWindow();
  std::unique_ptr<ImGuiBackend> backend_;
  void* attachedTo_ = nullptr;  // the Window followed
  int windowHook_ = 0;
};

}  // namespace sl
