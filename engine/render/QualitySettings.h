#pragma once
// The graphics quality levels the settings screen switches between: Low draws no blob shadows
// and half the steady particle emission; High draws everything.
#include <string>
#include <vector>

namespace sl {

class QualitySettings {
 public:
  // Level names by index: "Low", "High".
  static const std::vector<std::string>& names();
  // The current level [0, names().size() - 1]; High until set.
  static int GetQualityLevel() { return level_; }
  // Sets the level, clamped to the known ones.
  static void SetQualityLevel(int level);
  // Blob shadows are drawn at this level.
  static bool shadows() { return level_ >= 1; }
  // Factor on steady particle emission [0.5, 1].
  static float particleScale() { return level_ >= 1 ? 1.0f : 0.5f; }

 private:
  static inline int level_ = 1;
};

}  // namespace sl
