/*
 * Supplies the level names and clamps a requested level to their indices, so 5 becomes 1 and -3
 * becomes 0.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace sl {

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> kNames{"Low", "High"};
  return kNames;
}

void QualitySettings::SetQualityLevel(int level) {
  level_ = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

}  // namespace sl
