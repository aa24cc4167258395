#pragma once
// The touch-control layer as content lays it out: one JSON file names the desktop keys of each
// named button and lists the on-screen controls (buttons, sticks, drag areas) with their
// rectangles in canvas units. See content/input/touch_controls.json.
#include <string>
#include <vector>

#include "engine/input/CanvasLayout.h"
#include "engine/input/TouchControl.h"

namespace sl {

class GameObject;
class TouchButton;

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

  // The player's layout of the controls for the running Application (the authored one without
  // an Application). Values out of their limits are clamped.
  static void SetLayout(const TouchLayout& layout);
  static TouchLayout layout();
  // The one rule of the player's layout, for a control's rectangle (`control`: it is resized
  // too) or a UI element that follows the hand (only its offset follows the size): scaled by
  // the button size about its anchors, then mirrored for the left hand.
  static RectLayout Arrange(const RectLayout& authored, bool control);
};

}  // namespace sl
