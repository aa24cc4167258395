/*
 * Builds on-screen controls from a JSON description and holds the rules for the player's layout of
 * them. Create reads the file and hands its text to CreateFromJson, which checks the overall
 * structure, builds one child object per control under a common root, and applies the button
 * bindings last. Failures return nullptr with a message in error. The layout itself is stored in
 * the InputSystem: SetLayout limits it on the way in, and Arrange applies it to a control's
 * authored placement.
 */
#include "engine/input/TouchControls.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchDragArea.h"
#include "engine/input/TouchStick.h"

namespace sl {

namespace {

using nlohmann::json;

// Like the other Read helpers, it treats an absent field as success and leaves out alone, so the
// component's own default stays. A field that is present with the wrong type, null included, fails
// with a message and also leaves out unchanged.
bool ReadVec2(const json& j, const char* field, Vector2& out, std::string& error, const std::string& where) {
  if (!j.contains(field)) return true;
  const json& v = j[field];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    error = where + ": \"" + field + "\" must be [x, y]";
    return false;
  }
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// Key names are case-sensitive, so "space" is refused where "Space" is accepted; dump() puts the
// offending value in the message whatever its type.
bool ReadKey(const json& j, const char* field, KeyCode& out, std::string& error, const std::string& where) {
  if (!j.contains(field)) return true;
  if (!j[field].is_string() || !KeyCodeFromName(j[field].get<std::string>(), out)) {
    error = where + ": unknown key " + j[field].dump();
    return false;
  }
  return true;
}

bool ReadString(const json& j, const char* field, std::string& out, std::string& error, const std::string& where) {
  if (!j.contains(field)) return true;
  if (!j[field].is_string()) {
    error = where + ": \"" + field + "\" must be a text";
    return false;
  }
  out = j[field].get<std::string>();
  return true;
}

bool ReadFloat(const json& j, const char* field, float& out, std::string& error, const std::string& where) {
  if (!j.contains(field)) return true;
  if (!j[field].is_number()) {
    error = where + ": \"" + field + "\" must be a number";
    return false;
  }
  out = j[field].get<float>();
  return true;
}

bool ReadBool(const json& j, const char* field, bool& out, std::string& error, const std::string& where) {
  if (!j.contains(field)) return true;
  if (!j[field].is_boolean()) {
    error = where + ": \"" + field + "\" must be true or false";
    return false;
  }
  out = j[field].get<bool>();
  return true;
}

// Reads the fields shared by the three control types. It writes straight into the component, so
// after a failure some fields may already be changed; the caller then discards the whole set.
bool ReadCommon(const json& j, TouchControl& c, std::string& error, const std::string& where) {
  if (!ReadVec2(j, "anchorMin", c.anchorMin, error, where) || !ReadVec2(j, "anchorMax", c.anchorMax, error, where) ||
      !ReadVec2(j, "pivot", c.pivot, error, where) || !ReadVec2(j, "position", c.anchoredPosition, error, where) ||
      !ReadVec2(j, "size", c.sizeDelta, error, where) || !ReadString(j, "label", c.label, error, where))
    return false;
  // Shorthand for a single anchor point, read after anchorMin and anchorMax so that it overrides
  // both: "anchor": [1, 0] sets each of them to (1, 0).
  if (j.contains("anchor")) {
    if (!ReadVec2(j, "anchor", c.anchorMin, error, where)) return false;
    c.anchorMax = c.anchorMin;
  }
  if (j.contains("shape")) {
    std::string s = j["shape"].is_string() ? j["shape"].get<std::string>() : "";
    if (s == "circle") c.shape = TouchShape::Circle;
    else if (s == "rectangle") c.shape = TouchShape::Rectangle;
    else {
      error = where + ": \"shape\" must be circle or rectangle";
      return false;
    }
  }
  if (j.contains("color")) {
    const json& v = j["color"];
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
      error = where + ": \"color\" must be [r, g, b] or [r, g, b, a]";
      return false;
    }
    for (const auto& x : v)
      if (!x.is_number()) {
        error = where + ": \"color\" must hold numbers";
        return false;
      }
    // With three numbers alpha becomes 1, not the component's default of 0.3, so [1, 0, 0] is
    // opaque red before the layout's opacity is applied.
    c.color = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
  }
  return true;
}

}  // namespace

// The resolved path appears only in the message for an unreadable file; later messages name the
// content path as the caller gave it.
GameObject* TouchControls::Create(const std::string& contentPath, std::string& error) {
  std::string path = Paths::Content(contentPath);
  std::ifstream in(path);
  if (!in) {
    error = "touch controls: cannot read " + path;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return CreateFromJson(ss.str(), contentPath, error);
}

GameObject* TouchControls::CreateFromJson(const std::string& text, const std::string& source, std::string& error) {
  // The last argument turns exceptions off: bad syntax gives a discarded value, which is reported
  // below together with valid JSON that is not an object.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = source + ": not a JSON object";
    return nullptr;
  }
  // Check everything before anything is built.
  std::vector<std::pair<std::string, std::vector<KeyCode>>> buttons;
  if (doc.contains("buttons")) {
    if (!doc["buttons"].is_object()) {
      error = source + ": \"buttons\" must map names to lists of keys";
      return nullptr;
    }
    for (const auto& [name, keys] : doc["buttons"].items()) {
      if (!keys.is_array()) {
        error = source + ": button \"" + name + "\" must list keys";
        return nullptr;
      }
      std::vector<KeyCode> codes;
      for (const auto& k : keys) {
        KeyCode code;
        if (!k.is_string() || !KeyCodeFromName(k.get<std::string>(), code)) {
          error = source + ": button \"" + name + "\": unknown key " + k.dump();
          return nullptr;
        }
        codes.push_back(code);
      }
      // Bindings are only collected here, because a control further down can still fail.
      buttons.emplace_back(name, codes);
    }
  }
  // A missing "controls" counts as an empty list, so a file may hold button bindings alone and
  // still yield a root object.
  const json controls = doc.value("controls", json::array());
  if (!controls.is_array()) {
    error = source + ": \"controls\" must be an array";
    return nullptr;
  }
  // Checks each type before the first object exists, which lets the building loop read "type"
  // directly and treat whatever is neither button nor stick as a drag area.
  for (size_t i = 0; i < controls.size(); ++i) {
    const json& c = controls[i];
    std::string type = c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "";
    if (type != "button" && type != "stick" && type != "drag") {
      error = source + ": control " + std::to_string(i) + ": \"type\" must be button, stick or drag";
      return nullptr;
    }
  }

  GameObject* root = GameObject::Create("TouchControls");
  for (size_t i = 0; i < controls.size(); ++i) {
    const json& c = controls[i];
    std::string type = c["type"].get<std::string>();
    // An unnamed control is named after its type and its position among all controls, so a stick
    // in third place becomes "stick2".
    std::string name = c.value("name", type + std::to_string(i));
    std::string where = source + ": control \"" + name + "\"";
    GameObject* go = GameObject::Create(name, root->transform());
    bool ok = true;
    if (type == "button") {
      auto* b = go->AddComponent<TouchButton>();
      // The chain stops at the first field that fails, so error describes that one and is not
      // overwritten by later fields.
      ok = ReadCommon(c, *b, error, where) && ReadString(c, "button", b->buttonName, error, where) &&
           ReadKey(c, "key", b->keyCode, error, where) && ReadBool(c, "toggle", b->toggleMode, error, where);
    } else if (type == "stick") {
      auto* s = go->AddComponent<TouchStick>();
      ok = ReadCommon(c, *s, error, where) && ReadString(c, "horizontal", s->horizontalAxis, error, where) &&
           ReadString(c, "vertical", s->verticalAxis, error, where) && ReadKey(c, "upKey", s->upKey, error, where) &&
           ReadKey(c, "downKey", s->downKey, error, where) && ReadKey(c, "leftKey", s->leftKey, error, where) &&
           ReadKey(c, "rightKey", s->rightKey, error, where) &&
           ReadFloat(c, "keyThreshold", s->keyThreshold, error, where) &&
           ReadFloat(c, "deadZone", s->deadZone, error, where) && ReadBool(c, "dynamic", s->dynamicOrigin, error, where);
    } else {
      auto* d = go->AddComponent<TouchDragArea>();
      ok = ReadCommon(c, *d, error, where) && ReadString(c, "horizontal", d->horizontalAxis, error, where) &&
           ReadString(c, "vertical", d->verticalAxis, error, where) &&
           ReadFloat(c, "sensitivity", d->sensitivity, error, where) &&
           ReadString(c, "button", d->buttonName, error, where);
    }
    // Field values are checked only while the objects are being built, so a failure has to remove
    // the root, under which the controls so far were created.
    if (!ok) {
      Object::DestroyImmediate(root);
      return nullptr;
    }
  }
  // Applied once every control has succeeded, so a rejected file leaves the current key bindings
  // as they were.
  for (const auto& [name, keys] : buttons) Input::SetButtonKeys(name, keys);
  return root;
}

// Returns a copy of the list of enabled controls, so a caller can enable or disable controls while
// going through it. Without an InputSystem the list is empty.
std::vector<TouchControl*> TouchControls::All() {
  auto* s = InputSystem::Get();
  return s ? s->controls() : std::vector<TouchControl*>{};
}

void TouchControls::SetLayout(const TouchLayout& layout) {
  TouchLayout l = layout;
  // A value that is not finite becomes 1 before the clamp, so infinity gives normal size and not
  // the maximum; 3 is cut to 2 and 0.1 raised to 0.5.
  l.buttonScale = Mathf::Clamp(std::isfinite(l.buttonScale) ? l.buttonScale : 1.0f, TouchLayout::kMinScale,
                               TouchLayout::kMaxScale);
  l.opacity = Mathf::Clamp(std::isfinite(l.opacity) ? l.opacity : 1.0f, TouchLayout::kMinOpacity, TouchLayout::kMaxOpacity);
  // Without an InputSystem there is nowhere to keep the layout, so the call has no effect and
  // layout() goes on returning the defaults.
  if (auto* s = InputSystem::Get()) s->SetTouchLayout(l);
}

TouchLayout TouchControls::layout() {
  auto* s = InputSystem::Get();
  return s ? s->touchLayout() : TouchLayout{};
}

// Scales first and then mirrors the scaled result for the left hand. At a scale of exactly 1 the
// authored values are used as they are; control is passed on to the scaling only.
RectLayout TouchControls::Arrange(const RectLayout& authored, bool control) {
  const TouchLayout l = layout();
  RectLayout out = l.buttonScale == 1.0f ? authored : CanvasLayout::Scaled(authored, l.buttonScale, control);
  return l.leftHanded ? CanvasLayout::Mirrored(out) : out;
}

// Looks through enabled controls only, in the order they were enabled, so of two buttons sharing a
// name the one enabled first is returned; nullptr when none matches.
TouchButton* TouchControls::FindButton(const std::string& buttonName) {
  for (TouchControl* c : All())
    if (auto* b = dynamic_cast<TouchButton*>(c); b && b->buttonName == buttonName) return b;
  return nullptr;
}

}  // namespace sl
