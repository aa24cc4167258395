/*
 * Builds a timeline of input steps, by chained calls or from JSON, and feeds it to the input
 * system as frames pass. The builder calls fill a Step and pass it through Add, which stamps it
 * with the cursor left by AtFrame or AtTime. Play rewinds the timeline and registers the script;
 * from then on RunDue is called at each input update, measures frames and seconds from its first
 * call and hands due steps to Execute. Key, mouse, wheel and touch steps are queued as device
 * events, while named buttons and axes are set directly on InputSystem.
 */
#include "engine/input/InputScript.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace sl {

namespace {
// Time offsets stay fixed whatever the real frame rate: two nominal frames are 2/60 = 0.033 s,
// which is a single update at 30 updates per second.
constexpr float kNominalFrame = 1.0f / 60.0f;  // frame offsets of helpers on a time cursor
// Bounds of what a loaded timeline may ask for.
constexpr float kMaxSeconds = 1.0e6f;  // [Units: s] about eleven days of play
constexpr int kMaxFrame = 100000000;   // frames after Play
constexpr float kMaxAxis = 1.0e6f;     // axis values and wheel notches
constexpr double kMaxPixels = 1.0e6;   // [Units: px] either way from the origin
constexpr int kMaxFinger = 1000;       // finger ids
}  // namespace

InputScript::~InputScript() {
  // The system keeps plain pointers to registered scripts, so one that goes away has to leave the
  // list first. ~InputSystem clears registered_, and then this does nothing.
  if (registered_)
    if (auto* s = InputSystem::Get()) s->RemoveScript(this);
}

InputScript& InputScript::Live() {
  static InputScript none;  // without an Application steps go nowhere
  auto* s = InputSystem::Get();
  return s ? s->live() : none;
}

InputScript& InputScript::AtFrame(int frame) {
  cursorByTime_ = false;
  cursorFrame_ = frame < 0 ? 0 : frame;
  return *this;
}

InputScript& InputScript::AtTime(float seconds) {
  cursorByTime_ = true;
  cursorTime_ = seconds < 0.0f ? 0.0f : seconds;
  return *this;
}

InputScript& InputScript::Now() { return AtFrame(0); }

// Both cursor values are copied, but byTime decides which one RunDue looks at. The cursor doesn't
// advance, so a press and a release chained after AtFrame(2) are both due at frame 2, in the order
// of the calls.
InputScript& InputScript::Add(Step s) {
  s.byTime = cursorByTime_;
  s.frame = cursorFrame_;
  s.time = cursorTime_;
  steps_.push_back(std::move(s));
  return *this;
}

InputScript& InputScript::Press(KeyCode key) {
  Step s;
  s.kind = Step::Kind::Key;
  s.key = key;
  s.down = true;
  return Add(s);
}

InputScript& InputScript::Release(KeyCode key) {
  Step s;
  s.kind = Step::Kind::Key;
  s.key = key;
  s.down = false;
  return Add(s);
}

InputScript& InputScript::PressButton(const std::string& name) {
  Step s;
  s.kind = Step::Kind::Button;
  s.name = name;
  s.down = true;
  return Add(s);
}

InputScript& InputScript::ReleaseButton(const std::string& name) {
  Step s;
  s.kind = Step::Kind::Button;
  s.name = name;
  s.down = false;
  return Add(s);
}

InputScript& InputScript::SetAxis(const std::string& name, float value) {
  Step s;
  s.kind = Step::Kind::Axis;
  s.name = name;
  s.value = value;
  return Add(s);
}

InputScript& InputScript::ClearAxis(const std::string& name) {
  Step s;
  s.kind = Step::Kind::ClearAxis;
  s.name = name;
  return Add(s);
}

InputScript& InputScript::MoveMouse(const Vector2& position) {
  Step s;
  s.kind = Step::Kind::Mouse;
  s.position = position;
  return Add(s);
}

InputScript& InputScript::Scroll(float notches) {
  Step s;
  s.kind = Step::Kind::Scroll;
  s.value = notches;
  return Add(s);
}

InputScript& InputScript::TouchDown(int fingerId, const Vector2& position) {
  Step s;
  s.kind = Step::Kind::Touch;
  s.finger = fingerId;
  s.phase = TouchPhase::Began;
  s.position = position;
  return Add(s);
}

InputScript& InputScript::TouchMove(int fingerId, const Vector2& position) {
  Step s;
  s.kind = Step::Kind::Touch;
  s.finger = fingerId;
  s.phase = TouchPhase::Moved;
  s.position = position;
  return Add(s);
}

InputScript& InputScript::TouchUp(int fingerId, const Vector2& position) {
  Step s;
  s.kind = Step::Kind::Touch;
  s.finger = fingerId;
  s.phase = TouchPhase::Ended;
  s.position = position;
  return Add(s);
}

namespace {
// Moves a script's cursor by whole frames and restores it afterwards.
struct CursorShift {
  // Holds only a copy of the cursor; there is no destructor that puts it back, so each helper
  // restores the three fields itself before returning.
  bool byTime;
  int frame;
  float time;
};
}  // namespace

InputScript& InputScript::ClickAt(const Vector2& position) {
  // The cursor is saved because the release needs a later one. After AtFrame(10), the move and the
  // press are due at 10 and the release at 12, and the cursor returns to 10, so a step chained
  // after the click falls due with the press.
  CursorShift c{cursorByTime_, cursorFrame_, cursorTime_};
  MoveMouse(position).Press(KeyCode::Mouse0);
  if (c.byTime) AtTime(c.time + 2 * kNominalFrame); else AtFrame(c.frame + 2);
  Release(KeyCode::Mouse0);
  cursorByTime_ = c.byTime;
  cursorFrame_ = c.frame;
  cursorTime_ = c.time;
  return *this;
}

InputScript& InputScript::TapAt(int fingerId, const Vector2& position) {
  CursorShift c{cursorByTime_, cursorFrame_, cursorTime_};
  TouchDown(fingerId, position);
  if (c.byTime) AtTime(c.time + 2 * kNominalFrame); else AtFrame(c.frame + 2);
  TouchUp(fingerId, position);
  cursorByTime_ = c.byTime;
  cursorFrame_ = c.frame;
  cursorTime_ = c.time;
  return *this;
}

InputScript& InputScript::Drag(int fingerId, const Vector2& from, const Vector2& to, int frames) {
  CursorShift c{cursorByTime_, cursorFrame_, cursorTime_};
  if (frames < 1) frames = 1;
  TouchDown(fingerId, from);
  // The extra pass is the lift. With frames = 4 from x = 0 to x = 100, moves at offsets 1 to 4
  // reach 25, 50, 75 and 100, and the finger goes up at offset 5, still at 100.
  for (int i = 1; i <= frames + 1; ++i) {
    if (c.byTime) AtTime(c.time + static_cast<float>(i) * kNominalFrame); else AtFrame(c.frame + i);
    if (i <= frames) {
      TouchMove(fingerId, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    } else {
      TouchUp(fingerId, to);
    }
  }
  cursorByTime_ = c.byTime;
  cursorFrame_ = c.frame;
  cursorTime_ = c.time;
  return *this;
}

void InputScript::Play() {
  playing_ = true;
  next_ = 0;
  for (Step& s : steps_) s.done = false;
  // -1 marks a timeline whose origin is not yet known; the next RunDue fills in its update index
  // and time, so time spent between Play and that update isn't counted.
  startUpdate_ = -1;
  // BeginFrame runs the live script through its own pointer; in the list as well it would be run
  // twice per update.
  if (!registered_ && !live_) {
    if (auto* sys = InputSystem::Get()) {
      sys->AddScript(this);
      registered_ = true;
    }
  }
}

// Steps and their done marks stay, and Play starts them over. What has already run isn't undone: a
// button or axis the script holds keeps its value in InputSystem.
void InputScript::Stop() {
  playing_ = false;
  if (registered_) {
    if (auto* s = InputSystem::Get()) s->RemoveScript(this);
    registered_ = false;
  }
}

void InputScript::RunDue(long long updateIndex, double unscaledTime) {
  if (!playing_) return;
  if (startUpdate_ < 0) {
    startUpdate_ = updateIndex;
    startTime_ = unscaledTime;
  }
  const long long frame = updateIndex - startUpdate_;
  const double elapsed = unscaledTime - startTime_;
  if (live_) {
    // The live script runs everything at once and forgets it.
    std::vector<Step> steps;
    // Frame and time stamps aren't looked at here, so a live ClickAt sends press and release in
    // one update; InputSystem then holds the release back until the next one.
    steps.swap(steps_);
    for (const Step& s : steps) Execute(s);
    return;
  }
  // Steps may be added in any order of due time, so the whole list is scanned each update. Those
  // due together run in the order they were added.
  for (Step& s : steps_) {
    if (s.done) continue;
    // The small tolerance absorbs float rounding: 0.1f widens to about 0.1000000015, which an
    // elapsed time of 0.1 would just miss.
    bool due = s.byTime ? elapsed + 1e-6 >= static_cast<double>(s.time) : frame >= s.frame;
    if (!due) continue;
    s.done = true;
    ++next_;
    Execute(s);
  }
}

void InputScript::Execute(const Step& s) {
  InputSystem* sys = InputSystem::Get();
  if (!sys) return;
  switch (s.kind) {
    case Step::Kind::Key:
      Input::QueueKey(s.key, s.down);
      break;
    case Step::Kind::Button:
      sys->SetScriptButton(s.name, s.down);
      break;
    case Step::Kind::Axis:
      sys->SetScriptAxis(s.name, s.value);
      break;
    case Step::Kind::ClearAxis:
      sys->ClearScriptAxis(s.name);
      break;
    case Step::Kind::Mouse: {
      // The event needs a motion as well as a point. From (600, 300) to (640, 360) the delta is
      // (40, 60), which adds 4 to "Mouse X" and 6 to "Mouse Y".
      Vector2 from = sys->pendingMousePosition();
      Input::QueueMouseMove(s.position, s.position - from);
      break;
    }
    case Step::Kind::Scroll:
      Input::QueueScroll({0.0f, s.value});
      break;
    case Step::Kind::Touch:
      Input::QueueTouch(s.finger, s.phase, s.position);
      break;
  }
}

namespace {

using Json = nlohmann::json;

// Reads the fields of one step; every read states what it wants, and the first error names the
// step and the field.
struct StepReader {
  // The const operator[] of nlohmann::json requires the key to exist, so callers test contains()
  // before a read. Flag makes that test itself.
  const Json& j;
  const std::string& where;
  std::string& error;

  bool Fail(const std::string& why) {
    error = where + ": " + why;
    return false;
  }
  // A finite number that a float holds, within [lo, hi].
  bool Number(const char* field, float lo, float hi, float& out) {
    const Json& v = j[field];
    if (!v.is_number()) return Fail("\"" + std::string(field) + "\" must be a number, not " + v.dump());
    double d = v.get<double>();
    // The negated test also turns down NaN, for which both comparisons are false.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)))
      return Fail("\"" + std::string(field) + "\" must be within " + Range(lo, hi) + ", not " + v.dump());
    out = static_cast<float>(d);
    return true;
  }
  // A whole number within [lo, hi].
  bool Whole(const char* field, int lo, int hi, int& out) {
    const Json& v = j[field];
    if (!v.is_number_integer()) return Fail("\"" + std::string(field) + "\" must be a whole number, not " + v.dump());
    // Non-negative numbers are parsed as unsigned and compared as such, since one above the
    // int64_t range would turn negative if converted. The lower bound is left out there because
    // callers pass lo = 0.
    bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(hi)
                                       : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    if (!fits) return Fail("\"" + std::string(field) + "\" must be within " + Range(lo, hi) + ", not " + v.dump());
    out = static_cast<int>(v.get<int64_t>());
    return true;
  }
  bool Text(const char* field, std::string& out) {
    const Json& v = j[field];
    if (!v.is_string()) return Fail("\"" + std::string(field) + "\" must be a name, not " + v.dump());
    out = v.get<std::string>();
    return true;
  }
  // An optional flag; fallback when absent.
  bool Flag(const char* field, bool fallback, bool& out) {
    if (!j.contains(field)) {
      out = fallback;
      return true;
    }
    const Json& v = j[field];
    if (!v.is_boolean()) return Fail("\"" + std::string(field) + "\" must be true or false, not " + v.dump());
    out = v.get<bool>();
    return true;
  }
  // [x, y] in pixels; shape is the message for anything else.
  bool Point(const char* field, const std::string& shape, Vector2& out) {
    const Json& v = j[field];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return Fail(shape);
    double x = v[0].get<double>(), y = v[1].get<double>();
    if (!(std::fabs(x) <= kMaxPixels && std::fabs(y) <= kMaxPixels))
      return Fail("\"" + std::string(field) + "\" " + v.dump() + " is off any screen");
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
  template <class T>
  static std::string Range(T lo, T hi) {
    return "[" + Str(lo) + ", " + Str(hi) + "]";
  }
};

}  // namespace

// Steps are gathered in a local list and added only after the last one passes, so a failed load
// leaves the timeline as it was. A good load appends to steps already there, ignores the cursor
// and doesn't start playback.
bool InputScript::LoadJson(const std::string& text, std::string& error) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    error = std::string("input script: malformed JSON (") + e.what() + ")";
    return false;
  }
  if (!doc.is_object()) {
    error = "input script: not a JSON object";
    return false;
  }
  auto it = doc.find("steps");
  if (it == doc.end() || !it->is_array()) {
    error = "input script: \"steps\" must be an array";
    return false;
  }
  std::vector<Step> parsed;
  int index = 0;
  for (const auto& j : *it) {
    std::string where = "input script: step " + std::to_string(index++);
    if (!j.is_object()) {
      error = where + " is not an object";
      return false;
    }
    StepReader r{j, where, error};
    Step s;
    // With both fields present, time wins and frame isn't even checked. With neither, the step
    // keeps frame 0 and runs at the first update.
    if (j.contains("time")) {
      if (!r.Number("time", 0.0f, kMaxSeconds, s.time)) return false;
      s.byTime = true;
    } else if (j.contains("frame")) {
      if (!r.Whole("frame", 0, kMaxFrame, s.frame)) return false;
    }
    auto key = [&](const char* field, bool down) {
      std::string name;
      if (!r.Text(field, name)) return false;
      if (!KeyCodeFromName(name, s.key)) return r.Fail("unknown key \"" + name + "\"");
      s.kind = Step::Kind::Key;
      s.down = down;
      return true;
    };
    // One action per step: the first field found in this chain is taken and further action fields
    // are ignored.
    if (j.contains("press")) {
      if (!key("press", true)) return false;
    } else if (j.contains("release")) {
      if (!key("release", false)) return false;
    } else if (j.contains("button")) {
      s.kind = Step::Kind::Button;
      if (!r.Text("button", s.name) || !r.Flag("down", true, s.down)) return false;
    } else if (j.contains("axis")) {
      if (!r.Text("axis", s.name)) return false;
      if (j.contains("value")) {
        s.kind = Step::Kind::Axis;
        if (!r.Number("value", -kMaxAxis, kMaxAxis, s.value)) return false;
      } else {
        s.kind = Step::Kind::ClearAxis;
      }
    } else if (j.contains("mouse")) {
      s.kind = Step::Kind::Mouse;
      if (!r.Point("mouse", "\"mouse\" must be [x, y]", s.position)) return false;
    } else if (j.contains("scroll")) {
      s.kind = Step::Kind::Scroll;
      if (!r.Number("scroll", -kMaxAxis, kMaxAxis, s.value)) return false;
    } else if (j.contains("touch")) {
      s.kind = Step::Kind::Touch;
      if (!r.Whole("touch", 0, kMaxFinger, s.finger)) return false;
      const std::string shape = "a touch needs \"position\": [x, y]";
      if (!j.contains("position")) return r.Fail(shape);
      if (!r.Point("position", shape, s.position)) return false;
      std::string phase = "down";
      if (j.contains("phase") && !r.Text("phase", phase)) return false;
      if (phase == "down") s.phase = TouchPhase::Began;
      else if (phase == "move") s.phase = TouchPhase::Moved;
      else if (phase == "up") s.phase = TouchPhase::Ended;
      else return r.Fail("touch phase must be down, move or up, not \"" + phase + "\"");
    } else {
      error = where + ": no action (press, release, button, axis, mouse, scroll or touch)";
      return false;
    }
    parsed.push_back(s);
  }
  steps_.insert(steps_.end(), parsed.begin(), parsed.end());
  return true;
}

}  // namespace sl
