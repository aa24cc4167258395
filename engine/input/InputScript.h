#pragma once
// Scripted input for tests and the bot: a timeline of key presses and releases, named buttons,
// axis values, mouse moves, wheel notches and touches, each due at a frame or a time counted
// from Play(). Steps become device events at the input update where they fall due, so the game
// cannot tell them from a person. Steps added without AtFrame/AtTime are due at once.
//
//   InputScript s;
//   s.AtFrame(2).Press(KeyCode::Mouse1).AtFrame(5).Release(KeyCode::Mouse1);
//   s.Play();
//   InputScript::Live().SetAxis("Mouse X", 0.5f);   // the bot: from the next frame
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace sl {

class InputScript {
 public:
  InputScript() = default;
  ~InputScript();
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  // The always-playing script whose steps run at the next input update (the bot's hands).
  static InputScript& Live();

  // Following steps fall due at this input update after Play (0 = the first) ...
  InputScript& AtFrame(int frame);
  // ... or at the first update at least this many unscaled seconds after the first one.
  InputScript& AtTime(float seconds);
  // Following steps fall due at once (the first update after Play).
  InputScript& Now();

  InputScript& Press(KeyCode key);
  InputScript& Release(KeyCode key);
  // A named button held by the script, as an on-screen button of that name would be.
  InputScript& PressButton(const std::string& name);
  InputScript& ReleaseButton(const std::string& name);
  // Holds an axis value until changed or cleared.
  InputScript& SetAxis(const std::string& name, float value);
  InputScript& ClearAxis(const std::string& name);
  // Moves the mouse to a point (pixels from the bottom left); the motion feeds "Mouse X/Y".
  InputScript& MoveMouse(const Vector2& position);
  InputScript& Scroll(float notches);
  InputScript& TouchDown(int fingerId, const Vector2& position);
  InputScript& TouchMove(int fingerId, const Vector2& position);
  InputScript& TouchUp(int fingerId, const Vector2& position);
  // A mouse click at a point: move there and press at the due frame, release two frames later.
  InputScript& ClickAt(const Vector2& position);
  // A finger tap at a point: down at the due frame, up two frames later.
  InputScript& TapAt(int fingerId, const Vector2& position);
  // A finger drag from one point to another: down at the due frame, one move per frame over
  // `frames` frames, up on the frame after the last move.
  InputScript& Drag(int fingerId, const Vector2& from, const Vector2& to, int frames);

  // Starts (or restarts) the timeline; its frames count from the next input update.
  void Play();
  void Stop();
  bool playing() const { return playing_; }
  // Every step has run.
  bool finished() const { return next_ >= steps_.size(); }
  size_t stepCount() const { return steps_.size(); }

  // Loads a timeline from JSON: {"steps": [{"frame": 2, "press": "Mouse1"}, {"time": 0.5,
  // "release": "Mouse1"}, {"frame": 3, "axis": "Mouse X", "value": 0.4}, {"frame": 4, "button":
  // "Fire2", "down": true}, {"frame": 5, "mouse": [640, 360]}, {"frame": 6, "scroll": 1},
  // {"frame": 7, "touch": 0, "phase": "down", "position": [100, 200]}]}. False with a message
  // naming the step on bad input.
  bool LoadJson(const std::string& text, std::string& error);

  // Runs the steps due at this update; called by the input system.
  void RunDue(long long updateIndex, double unscaledTime);

 private:
  friend class InputSystem;
  struct Step {
    enum class Kind { Key, Button, Axis, ClearAxis, Mouse, Scroll, Touch } kind = Kind::Key;
    bool down = false;
    KeyCode key = KeyCode::None;
    std::string name;
    float value = 0.0f;
    Vector2 position;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    bool byTime = false;
    int frame = 0;
    float time = 0.0f;
    bool done = false;
  };
  InputScript& Add(Step s);
  void Execute(const Step& s);

  std::vector<Step> steps_;
  size_t next_ = 0;
  bool cursorByTime_ = false;
  int cursorFrame_ = 0;
  float cursorTime_ = 0.0f;
  bool playing_ = false;
  bool registered_ = false;
  bool live_ = false;
  long long startUpdate_ = -1;
  double startTime_ = 0.0;
};

}  // namespace sl
