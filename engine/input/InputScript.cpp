#include "engine/input/InputScript.h"

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace sl {

namespace {
constexpr float kNominalFrame = 1.0f / 60.0f;  // frame offsets of helpers on a time cursor
}

InputScript::~InputScript() {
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
  bool byTime;
  int frame;
  float time;
};
}  // namespace

InputScript& InputScript::ClickAt(const Vector2& position) {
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
  startUpdate_ = -1;
  if (!registered_ && !live_) {
    if (auto* sys = InputSystem::Get()) {
      sys->AddScript(this);
      registered_ = true;
    }
  }
}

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
    steps.swap(steps_);
    for (const Step& s : steps) Execute(s);
    return;
  }
  for (Step& s : steps_) {
    if (s.done) continue;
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

bool InputScript::LoadJson(const std::string& text, std::string& error) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "input script: not a JSON object";
    return false;
  }
  auto it = doc.find("steps");
  if (it == doc.end() || !it->is_array()) {
    error = "input script: \"steps\" must be an array";
    return false;
  }
  auto point = [](const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  };
  std::vector<Step> parsed;
  int index = 0;
  for (const auto& j : *it) {
    std::string where = "input script: step " + std::to_string(index++);
    if (!j.is_object()) {
      error = where + " is not an object";
      return false;
    }
    Step s;
    if (j.contains("time")) {
      if (!j["time"].is_number() || j["time"].get<float>() < 0.0f) {
        error = where + ": \"time\" must be a number >= 0";
        return false;
      }
      s.byTime = true;
      s.time = j["time"].get<float>();
    } else if (j.contains("frame")) {
      if (!j["frame"].is_number_integer() || j["frame"].get<int>() < 0) {
        error = where + ": \"frame\" must be an integer >= 0";
        return false;
      }
      s.frame = j["frame"].get<int>();
    }
    auto key = [&](const char* field, bool down) {
      if (!j[field].is_string() || !KeyCodeFromName(j[field].get<std::string>(), s.key)) {
        error = where + ": unknown key \"" + j[field].dump() + "\"";
        return false;
      }
      s.kind = Step::Kind::Key;
      s.down = down;
      return true;
    };
    if (j.contains("press")) {
      if (!key("press", true)) return false;
    } else if (j.contains("release")) {
      if (!key("release", false)) return false;
    } else if (j.contains("button")) {
      if (!j["button"].is_string()) {
        error = where + ": \"button\" must be a name";
        return false;
      }
      s.kind = Step::Kind::Button;
      s.name = j["button"].get<std::string>();
      s.down = j.value("down", true);
    } else if (j.contains("axis")) {
      if (!j["axis"].is_string()) {
        error = where + ": \"axis\" must be a name";
        return false;
      }
      s.name = j["axis"].get<std::string>();
      if (j.contains("value")) {
        if (!j["value"].is_number()) {
          error = where + ": \"value\" must be a number";
          return false;
        }
        s.kind = Step::Kind::Axis;
        s.value = j["value"].get<float>();
      } else {
        s.kind = Step::Kind::ClearAxis;
      }
    } else if (j.contains("mouse")) {
      if (!point(j["mouse"], s.position)) {
        error = where + ": \"mouse\" must be [x, y]";
        return false;
      }
      s.kind = Step::Kind::Mouse;
    } else if (j.contains("scroll")) {
      if (!j["scroll"].is_number()) {
        error = where + ": \"scroll\" must be a number";
        return false;
      }
      s.kind = Step::Kind::Scroll;
      s.value = j["scroll"].get<float>();
    } else if (j.contains("touch")) {
      if (!j["touch"].is_number_integer() || !j.contains("position") || !point(j["position"], s.position)) {
        error = where + ": a touch needs a finger id and \"position\": [x, y]";
        return false;
      }
      s.kind = Step::Kind::Touch;
      s.finger = j["touch"].get<int>();
      std::string phase = j.value("phase", std::string("down"));
      if (phase == "down") s.phase = TouchPhase::Began;
      else if (phase == "move") s.phase = TouchPhase::Moved;
      else if (phase == "up") s.phase = TouchPhase::Ended;
      else {
        error = where + ": touch phase must be down, move or up";
        return false;
      }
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
