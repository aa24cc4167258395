/*
 * Reads the time scale late in each frame, sets the group's alpha to 1 or 0, and rewrites the text
 * only while it shows, so a hidden readout keeps its last value.
 */
#include "game/weapon/TimeScaleReadout.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace sl::game {

namespace {
constexpr float kNormal = 1.0f;
constexpr float kSame = 1e-4f;  // scales closer than this to 1 read as normal
}  // namespace

void TimeScaleReadout::Reflect(TypeBuilder<TimeScaleReadout>& t) {
  t.Field("text", &TimeScaleReadout::text).Field("group", &TimeScaleReadout::group);
}

std::string TimeScaleReadout::ScaleText(float scale) {
  std::string s = Str(scale);
  // Keeps one decimal on whole scales: "2" becomes "2.0", while "0.25" has a point and stays.
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

bool TimeScaleReadout::Shows(float scale) { return std::fabs(scale - kNormal) > kSame; }

void TimeScaleReadout::LateUpdate() {
  const bool shows = Shows(Time::timeScale);
  if (CanvasGroup* g = group.get()) g->alpha = shows ? 1.0f : 0.0f;
  if (Text* t = text.get(); t && shows) t->text = ScaleText(Time::timeScale);
}

}  // namespace sl::game
