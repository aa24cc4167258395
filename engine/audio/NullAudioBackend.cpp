/*
 * Marks channels as used, lowest free number first, until Stop frees them; Start returns -1 for a
 * null clip or when all are taken.
 */
#include "engine/audio/NullAudioBackend.h"

namespace sl {

int NullAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, double, float, bool) {
  if (!clip) return -1;
  for (size_t i = 0; i < used_.size(); ++i)
    if (!used_[i]) {
      used_[i] = true;
      return static_cast<int>(i);
    }
  return -1;
}

void NullAudioBackend::Stop(int channel) {
  if (channel >= 0 && channel < static_cast<int>(used_.size())) used_[static_cast<size_t>(channel)] = false;
}

}  // namespace sl
