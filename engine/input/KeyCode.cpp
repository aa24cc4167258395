/*
 * Translates between key codes and content names by linear search over one table built from
 * SL_KEYCODE_NAMES.
 */
#include "engine/input/KeyCode.h"

#include <utility>
#include <vector>

namespace sl {

namespace {
const std::vector<std::pair<std::string, KeyCode>>& Names() {
  static const std::vector<std::pair<std::string, KeyCode>> names = [] {
    std::vector<std::pair<std::string, KeyCode>> n;
    for (const auto& [name, code] : std::initializer_list<std::pair<const char*, KeyCode>> SL_KEYCODE_NAMES)
      n.emplace_back(name, code);
    return n;
  }();
  return names;
}
}  // namespace

std::string KeyCodeName(KeyCode k) {
  for (const auto& [name, code] : Names())
    if (code == k) return name;
  return "None";
}

// Writes out only on a match, so a caller's default survives an unknown name; "None" is a known
// name and returns true.
bool KeyCodeFromName(const std::string& name, KeyCode& out) {
  for (const auto& [n, code] : Names()) {
    if (n == name) {
      out = code;
      return true;
    }
  }
  return false;
}

}  // namespace sl
