#pragma once
// Where voices sound: a fixed set of channels that play clips from a frame at a pitch, with a
// gain and a pan. The audio system keeps the play positions itself, so every backend reports
// the same isPlaying and play position.
#include <memory>

namespace sl {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Channels that can sound at once; more voices are kept silent by priority.
  virtual int channelCount() const = 0;
  // Starts a clip on a free channel from a frame; the channel, or -1 when none could start.
  virtual int Start(const std::shared_ptr<AudioClip>& clip, double fromFrame, float pitch, bool loop) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetPaused(int channel, bool paused) = 0;
  // gain in [0, 1], pan in [-1 (left), 1 (right)].
  virtual void SetGain(int channel, float gain, float pan) = 0;
  // Once per frame (restarts loops that began part-way through).
  virtual void Update() {}
};

}  // namespace sl
