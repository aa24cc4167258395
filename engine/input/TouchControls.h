#pragma once
// The touch-control layer as content lays it out: one JSON file names the desktop keys of each
// named button and lists the on-screen controls (buttons, sticks, drag areas) with their
// rectangles in canvas units. See content/input/touch_controls.json.
#include <string>
#include <vector>

namespace sl {

class GameObject;
class TouchButton;
class TouchControl;

class TouchControls {
 public:
  // Builds the controls of a layout file (a content path) under a new root object named
  // "TouchControls" and sets the desktop keys it names. nullptr with a message on bad input.
  static GameObject* Create(const std::string& contentPath, std::string& error);
  // The same from JSON text; `source` names it in messages.
  static GameObject* CreateFromJson(const std::string& text, const std::string& source, std::string& error);
  // The enabled controls, bottom first.
  static std::vector<TouchControl*> All();
  // The enabled on-screen button reporting this named button, or nullptr.
  static TouchButton* FindButton(const std::string& buttonName);
};

}  // namespace sl
