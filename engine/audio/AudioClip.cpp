/*
 * Builds float audio clips in memory from WAV files or JSON recipes and reads, edits, measures and
 * saves them. Load looks in a cache by content path, then LoadFile picks FromWav or FromRecipe by
 * the file's ending. Recipes go through RecipeMemo, which PrerenderRecipes can fill ahead of time
 * on worker threads. Both routes end in Create, which enforces the limits on length, channels and
 * rate.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "engine/audio/AudioSynth.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"

namespace sl {

namespace {

// Rendered recipes by their text, for the whole run: a recipe is synthesised once, by whoever
// asks first (a load, or the prerender worker), and the others wait for that result.
struct RenderedRecipe {
  AudioSynth::Result result;
  std::string error;  // empty when it rendered
};
using RenderedFuture = std::shared_future<std::shared_ptr<const RenderedRecipe>>;

// mutex_ guards rendered_, while workerMutex_ keeps two Prerender calls from swapping the batch at
// once. Entries are never removed, so a failed recipe is remembered along with its error.
class RecipeMemo {
 public:
  static RecipeMemo& Get() {
    static RecipeMemo memo;
    return memo;
  }
  ~RecipeMemo() {
    // Set before joining, so each worker finishes the recipe in hand and skips the rest.
    stop_ = true;
    JoinWorkers();
  }

  std::shared_ptr<const RenderedRecipe> Render(const std::string& json) {
    std::promise<std::shared_ptr<const RenderedRecipe>> promise;
    RenderedFuture future;
    bool mine = false;
    {
      // The lock covers just the lookup and the insert, so different recipes render in parallel.
      // Storing the future before rendering is what makes a second caller wait instead of
      // rendering again.
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = rendered_.find(json);
      if (it != rendered_.end()) {
        future = it->second;
      } else {
        future = promise.get_future().share();
        rendered_.emplace(json, future);
        mine = true;
      }
    }
    if (mine) {
      auto r = std::make_shared<RenderedRecipe>();
      // FromRecipe detects failure by a non-empty error, so a failure without a message must be
      // given one.
      if (!AudioSynth::Render(json, r->result, r->error) && r->error.empty()) r->error = "the recipe did not render";
      promise.set_value(std::move(r));
    }
    return future.get();
  }

  void Prerender(std::vector<std::string> texts) {
    std::lock_guard<std::mutex> lock(workerMutex_);
    // Workers read texts_ without a lock, so the previous batch has to finish before it is
    // replaced.
    JoinWorkers();
    texts_ = std::move(texts);
    next_ = 0;
    // hardware_concurrency may return 0 when unknown; the clamp then gives one worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxPrerenderThreads);
    // Set before any thread starts, so PrerenderDone cannot report a batch as done while its
    // workers are still being created.
    running_ = static_cast<int>(threads);
    for (unsigned t = 0; t < threads; ++t)
      workers_.emplace_back([this] {
        // The atomic increment gives each index to one worker. With 3 texts and 4 workers, one of
        // them draws an index past the end and leaves.
        for (size_t i = next_++; i < texts_.size() && !stop_; i = next_++) Render(texts_[i]);
        --running_;
      });
  }

  // Also true before the first batch, as running_ starts at 0.
  bool PrerenderDone() const { return running_ == 0; }

 private:
  // Workers that render a folder of recipes at once.
  static constexpr unsigned kMaxPrerenderThreads = 4;

  void JoinWorkers() {
    for (std::thread& w : workers_)
      if (w.joinable()) w.join();
    workers_.clear();
  }

  std::mutex mutex_;
  std::unordered_map<std::string, RenderedFuture> rendered_;
  std::mutex workerMutex_;
  std::vector<std::thread> workers_;
  std::vector<std::string> texts_;
  std::atomic<size_t> next_{0};
  std::atomic<int> running_{0};
  std::atomic<bool> stop_{false};
};

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}
// Counted in frames, so a 48000 Hz clip may last twenty minutes.
constexpr int kMaxFrames = 96000 * 600;

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

// Returns null outside the limits, otherwise a silent clip. samples counts frames: 100 samples in
// stereo allocate 200 floats.
std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int samples, int channels, int frequency) {
  if (samples < 1 || samples > kMaxFrames || channels < 1 || channels > 2 || frequency < 8000 || frequency > 96000)
    return nullptr;
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = name;
  c->samples_ = samples;
  c->channels_ = channels;
  c->frequency_ = frequency;
  c->data_.assign(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
  // "sounds/door.wav" becomes "door". Without a slash, npos + 1 wraps to 0 and the whole path is
  // kept.
  std::string name = path.substr(path.find_last_of('/') + 1);
  name = name.substr(0, name.find_last_of('.'));
  std::shared_ptr<AudioClip> clip;
  if (EndsWith(path, ".wav")) {
    clip = FromWav(path, error);
  } else {
    std::ifstream in(path);
    if (!in) {
      error = "cannot read the file";
      return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    clip = FromRecipe(ss.str(), name, error);
  }
  if (clip) clip->name_ = name;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& contentPath) {
  auto& cache = Cache();
  // Callers share one clip, so a SetData through one is heard by all. Failures are not cached, and
  // the next call reads the file again.
  if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
  std::string error;
  std::shared_ptr<AudioClip> clip = LoadFile(Paths::Content(contentPath), error);
  if (!clip) {
    Debug::LogError("Audio clip " + contentPath + ": " + error);
    return nullptr;
  }
  cache[contentPath] = clip;
  return clip;
}

// Clips still held elsewhere live on, and rendered recipes stay in RecipeMemo.
void AudioClip::ClearCache() { Cache().clear(); }

std::shared_ptr<AudioClip> AudioClip::FromRecipe(const std::string& json, const std::string& name, std::string& error) {
  std::shared_ptr<const RenderedRecipe> r = RecipeMemo::Get().Render(json);
  if (!r->error.empty()) {
    error = r->error;
    return nullptr;
  }
  auto clip = Create(name, static_cast<int>(r->result.samples.size()), 1, r->result.sampleRate);
  if (!clip) {
    error = "clip too long";
    return nullptr;
  }
  // Copied, not moved, because the memo's result is shared with later callers.
  clip->data_ = r->result.samples;
  return clip;
}

void AudioClip::PrerenderRecipes(const std::string& folder) {
  std::vector<std::string> texts;
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream ss;
    ss << in.rdbuf();
    texts.push_back(ss.str());
  }
  // Directory order is unspecified; sorting makes the batch order repeatable.
  std::sort(texts.begin(), texts.end());
  RecipeMemo::Get().Prerender(std::move(texts));
}

bool AudioClip::PrerenderDone() { return RecipeMemo::Get().PrerenderDone(); }

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& path, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
    error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Files with more than two channels are mixed down to stereo. The rate is the same on both
  // sides, so nothing is resampled.
  int channels = std::min<int>(2, spec.channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(channels),
                        spec.freq) < 0) {
    SDL_FreeWAV(buf);
    error = std::string("unsupported WAV format (") + SDL_GetError() + ")";
    return nullptr;
  }
  // SDL converts in place and the data can grow, as 8-bit samples become 4-byte floats, so the
  // buffer needs len_mult times the input.
  std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::copy(buf, buf + len, work.begin());
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = std::string("cannot convert WAV data (") + SDL_GetError() + ")";
    return nullptr;
  }
  int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
  int frames = bytes / static_cast<int>(sizeof(float)) / channels;
  // Create refuses zero frames, so an empty file becomes one silent frame.
  auto clip = Create(path, std::max(1, frames), channels, spec.freq);
  if (!clip) {
    error = "unsupported length, channels or sample rate";
    return nullptr;
  }
  const float* f = reinterpret_cast<const float*>(work.data());
  std::copy(f, f + static_cast<size_t>(frames) * static_cast<size_t>(channels), clip->data_.begin());
  return clip;
}

bool AudioClip::SaveWav(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Writes the low byte first, as WAV requires, whatever the host's byte order.
  auto u32 = [&](uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  uint32_t dataBytes = static_cast<uint32_t>(data_.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size that follows RIFF leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk
  // and 8 for the data chunk's header make 36.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels_));
  u32(static_cast<uint32_t>(frequency_));
  u32(static_cast<uint32_t>(frequency_ * channels_ * 2));
  u16(static_cast<uint16_t>(channels_ * 2));
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  // Clamping first keeps loud samples from wrapping round in 16 bits; 1.0 becomes 32767 and -1.0
  // becomes -32767.
  for (float x : data_) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f))));
  bool ok = std::ferror(f) == 0;
  // fclose flushes the last bytes and can fail itself, so both results count.
  return std::fclose(f) == 0 && ok;
}

// offsetSamples counts frames but count counts floats: in stereo, offset 10 and count 4 read
// floats 20 to 23. A range past the end fails whole and leaves out untouched.
bool AudioClip::GetData(float* out, int count, int offsetSamples) const {
  if (count < 0 || offsetSamples < 0) return false;
  size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
  if (from + static_cast<size_t>(count) > data_.size()) return false;
  std::copy(data_.begin() + static_cast<long>(from), data_.begin() + static_cast<long>(from) + count, out);
  return true;
}

bool AudioClip::SetData(const float* in, int count, int offsetSamples) {
  if (count < 0 || offsetSamples < 0) return false;
  size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
  if (from + static_cast<size_t>(count) > data_.size()) return false;
  std::copy(in, in + count, data_.begin() + static_cast<long>(from));
  // Raised after a successful write only.
  ++version_;
  return true;
}

float AudioClip::Peak() const {
  float p = 0.0f;
  for (float x : data_) p = std::max(p, std::fabs(x));
  return p;
}

float AudioClip::Rms(float fromSeconds, float toSeconds) const {
  // Rounding to frames before multiplying by the channels keeps both ends on a frame boundary. In
  // stereo at 48000 Hz, 0.5 to 1 second covers floats 48000 up to 96000.
  long a = std::max(0L, std::lround(fromSeconds * frequency_)) * channels_;
  long b = std::min(static_cast<long>(data_.size()), std::lround(toSeconds * frequency_) * channels_);
  if (b <= a) return 0.0f;
  double sum = 0.0;
  for (long i = a; i < b; ++i) sum += static_cast<double>(data_[static_cast<size_t>(i)]) * data_[static_cast<size_t>(i)];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

}  // namespace sl
