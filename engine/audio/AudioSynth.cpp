/*
 * Renders a JSON recipe to mono samples. Render reads and checks the layers first, then
 * RenderLayer adds each one into a single shared buffer, the effects change that buffer in place
 * in the order listed, and a final pass scales and clamps it. Field readers leave the default in
 * place when a field is absent and return false with a message when it is wrong, so parsing stops
 * at the first error. Effect settings are checked only when their turn comes, after the layers are
 * rendered, so the output counts only when Render returns true.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace sl {

namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
constexpr float kMaxSeconds = 60.0f;
constexpr size_t kMaxLayers = 64;
constexpr int kMaxRepeats = 256;
constexpr size_t kMaxNotes = 1024;
constexpr size_t kMaxEffects = 16;

// Reads an optional number field within limits.
bool Num(const json& j, const char* field, float& out, float lo, float hi, std::string& error, const std::string& where) {
  if (!j.contains(field)) return true;
  if (!j[field].is_number()) {
    error = where + ": \"" + field + "\" must be a number";
    return false;
  }
  float v = j[field].get<float>();
  // Written as a negation so that NaN, which fails these comparisons, is refused too.
  if (!(v >= lo && v <= hi)) {
    error = where + ": \"" + field + "\" must be in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]";
    return false;
  }
  out = v;
  return true;
}

bool Str(const json& j, const char* field, std::string& out, std::initializer_list<const char*> allowed,
         std::string& error, const std::string& where) {
  if (!j.contains(field)) return true;
  if (j[field].is_string()) {
    std::string v = j[field].get<std::string>();
    for (const char* a : allowed)
      if (v == a) {
        out = v;
        return true;
      }
  }
  error = where + ": \"" + field + "\" must be one of";
  for (const char* a : allowed) error += std::string(" ") + a;
  return false;
}

struct Envelope {
  float attack = 0.002f, hold = 0.0f, decay = 0.0f, sustain = 1.0f, release = 0.01f, curve = 2.0f;
  bool hasDecay = false;

  // Level at t seconds into a note of length len.
  float At(float t, float len) const {
    if (t < 0.0f || t >= len) return 0.0f;
    float level;
    if (attack > 0.0f && t < attack) {
      level = t / attack;
    } else if (t < attack + hold) {
      level = 1.0f;
    } else if (hasDecay && decay > 0.0f) {
      // Falls from 1 to sustain along (1 - u)^curve: halfway through the decay, with sustain 0 and
      // curve 2, the level is 0.25. Past the decay u stays at 1, so the level rests at sustain.
      float u = std::min(1.0f, (t - attack - hold) / decay);
      float k = 1.0f - u;
      level = sustain + (1.0f - sustain) * (curve == 2.0f ? k * k : std::pow(k, curve));
    } else {
      level = sustain;
    }
    // The release is a linear factor over the end of the note, inside its length and on top of the
    // stage reached: with release 0.01, being 0.005 s before the end halves the level.
    float tail = len - t;
    if (release > 0.0f && tail < release) level *= tail / release;
    return level;
  }
};

bool ReadEnvelope(const json& j, Envelope& e, std::string& error, const std::string& where) {
  if (!j.contains("envelope")) return true;
  const json& v = j["envelope"];
  std::string w = where + " envelope";
  if (!v.is_object()) {
    error = w + " must be an object";
    return false;
  }
  // Naming a decay changes the default sustain from 1 to 0, so the sound dies away by itself. This
  // must come before the fields are read, or it would overwrite a given sustain.
  if (v.contains("decay")) {
    e.hasDecay = true;
    e.sustain = 0.0f;
  }
  return Num(v, "attack", e.attack, 0, 10, error, w) && Num(v, "hold", e.hold, 0, 60, error, w) &&
         Num(v, "decay", e.decay, 0, 60, error, w) && Num(v, "sustain", e.sustain, 0, 1, error, w) &&
         Num(v, "release", e.release, 0, 60, error, w) && Num(v, "curve", e.curve, 0.1f, 16, error, w);
}

// A small deterministic generator for noise.
struct Noise {
  uint64_t state;
  explicit Noise(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  float Next() {
    // Takes the top 24 bits, as the low bits of such a generator repeat with short periods, and
    // maps 0..16777215 to -1..1.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>((state >> 40) & 0xFFFFFF) / 8388607.5f - 1.0f;
  }
};

// RBJ biquad.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void Set(const std::string& type, double f, double q, double rate) {
    // Keeps the cutoff below half the sample rate, where the formulas hold: 22000 Hz at a rate of
    // 44100 becomes 19845.
    f = std::clamp(f, 10.0, rate * 0.45);
    double w = 2.0 * kPi * f / rate, c = std::cos(w), s = std::sin(w), alpha = s / (2.0 * q);
    double a0 = 1 + alpha;
    if (type == "lowpass") {
      b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2;
    } else if (type == "highpass") {
      b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2;
    } else {  // bandpass, constant peak gain
      b0 = alpha; b1 = 0; b2 = -alpha;
    }
    a1 = -2 * c;
    a2 = 1 - alpha;
    // Scaled so that a0 is 1, which Run assumes. z1 and z2 are left alone, so a sweep can change
    // the coefficients without breaking the running signal.
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
  }
  float Run(float x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
  }
};

// The frequency of a note name such as "A4", "C#3", "Eb5".
bool NoteFrequency(const std::string& name, double& out) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return false;
  char l = name[0];
  if (l < 'A' || l > 'G') return false;
  int semitone = base[l - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= name.size() || name.size() - i > 2) return false;
  int octave = 0;
  bool neg = false;
  if (name[i] == '-') {
    neg = true;
    ++i;
  }
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    octave = octave * 10 + (name[i] - '0');
  }
  if (neg) octave = -octave;
  // A4 gives (4 + 1) * 12 + 9 = 69, the 440 Hz reference; C#3 gives 49, 20 semitones lower, about
  // 138.6 Hz.
  int midi = (octave + 1) * 12 + semitone;
  out = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

struct Note {
  double frequency;  // 0: rest
  float start, length;
};

enum class Kind { Noise, Tone, Notes };
enum class Color { White, Pink, Brown };
enum class Shape { Sine, Square, Saw, Triangle };

Shape ShapeOf(const std::string& w) {
  if (w == "square") return Shape::Square;
  if (w == "saw") return Shape::Saw;
  if (w == "triangle") return Shape::Triangle;
  return Shape::Sine;
}

float Wave(Shape shape, double phase) {
  double p = phase - std::floor(phase);
  switch (shape) {
    case Shape::Square: return p < 0.5 ? 0.8f : -0.8f;
    case Shape::Saw: return static_cast<float>(2.0 * p - 1.0) * 0.8f;
    case Shape::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    default: return static_cast<float>(std::sin(2.0 * kPi * p));
  }
}

// The -1 in to and cutoffTo means no sweep; the ranges accepted by ReadLayer start above zero, so
// a recipe can't set it.
struct Layer {
  std::string type = "noise", color = "white", wave = "sine", sweep = "exp";
  float start = 0, length = 0.1f, gain = 1, frequency = 440, to = -1;
  float lfoRate = 0, lfoDepth = 0;
  std::string lfoWave = "sine";
  Envelope env;
  bool hasFilter = false;
  std::string filterType = "lowpass";
  float cutoff = 1000, cutoffTo = -1, q = 0.707f;
  int repeats = 1;
  float every = 0;
  float seed = 0;
  std::vector<Note> notes;
};

bool ReadLayer(const json& j, size_t index, Layer& l, std::string& error) {
  std::string where = "layer " + std::to_string(index);
  if (!j.is_object()) {
    error = where + " must be an object";
    return false;
  }
  if (!Str(j, "type", l.type, {"noise", "tone", "notes"}, error, where) ||
      !Str(j, "color", l.color, {"white", "pink", "brown"}, error, where) ||
      !Str(j, "wave", l.wave, {"sine", "square", "saw", "triangle"}, error, where) ||
      !Str(j, "sweep", l.sweep, {"exp", "linear"}, error, where) ||
      !Num(j, "start", l.start, 0, kMaxSeconds, error, where) ||
      !Num(j, "length", l.length, 0.0001f, kMaxSeconds, error, where) || !Num(j, "gain", l.gain, 0, 16, error, where) ||
      !Num(j, "frequency", l.frequency, 1, 20000, error, where) || !Num(j, "to", l.to, 1, 20000, error, where) ||
      !Num(j, "seed", l.seed, 0, 1e9f, error, where) || !ReadEnvelope(j, l.env, error, where))
    return false;
  if (j.contains("lfo")) {
    const json& v = j["lfo"];
    std::string w = where + " lfo";
    if (!v.is_object()) {
      error = w + " must be an object";
      return false;
    }
    if (!Num(v, "rate", l.lfoRate, 0, 100, error, w) || !Num(v, "depth", l.lfoDepth, 0, 10000, error, w) ||
        !Str(v, "wave", l.lfoWave, {"sine", "square", "saw", "triangle"}, error, w))
      return false;
  }
  if (j.contains("filter")) {
    const json& v = j["filter"];
    std::string w = where + " filter";
    if (!v.is_object()) {
      error = w + " must be an object";
      return false;
    }
    l.hasFilter = true;
    if (!Str(v, "type", l.filterType, {"lowpass", "highpass", "bandpass"}, error, w) ||
        !Num(v, "cutoff", l.cutoff, 10, 22000, error, w) || !Num(v, "to", l.cutoffTo, 10, 22000, error, w) ||
        !Num(v, "q", l.q, 0.1f, 30, error, w))
      return false;
  }
  if (j.contains("repeat")) {
    const json& v = j["repeat"];
    std::string w = where + " repeat";
    float count = 1;
    if (!v.is_object() || !Num(v, "count", count, 1, kMaxRepeats, error, w) ||
        !Num(v, "every", l.every, 0, kMaxSeconds, error, w)) {
      if (error.empty()) error = w + " must be an object";
      return false;
    }
    l.repeats = static_cast<int>(count);
  }
  if (l.type == "notes") {
    float bpm = 120;
    if (!Num(j, "bpm", bpm, 10, 400, error, where)) return false;
    if (!j.contains("notes") || !j["notes"].is_array() || j["notes"].size() > kMaxNotes) {
      error = where + ": \"notes\" must be a list of at most " + std::to_string(kMaxNotes) + " notes";
      return false;
    }
    // Notes follow one another without gaps, each starting where the last ended. At 120 bpm a beat
    // is 0.5 s, so "A3:1", "-:0.5" start at 0 and 0.5 s and the layer ends at 0.75 s.
    float beat = 60.0f / bpm, t = 0;
    for (const auto& n : j["notes"]) {
      std::string s = n.is_string() ? n.get<std::string>() : "";
      size_t colon = s.find(':');
      std::string name = s.substr(0, colon);
      float beats = 1;
      if (colon != std::string::npos) {
        try {
          beats = std::stof(s.substr(colon + 1));
        } catch (...) {
          beats = -1;
        }
      }
      double f = 0;
      if (!(beats > 0 && beats <= 64) || (name != "-" && !NoteFrequency(name, f))) {
        error = where + ": bad note \"" + s + "\" (a name such as A4, C#3 or - and :beats)";
        return false;
      }
      l.notes.push_back({f, t, beats * beat});
      t += beats * beat;
    }
    // The sum of the notes replaces any length in the recipe. An empty list gives 0, and
    // RenderLayer then draws no frames.
    l.length = t;
  }
  return true;
}

void RenderLayer(const Layer& l, size_t index, int rate, std::vector<float>& out) {
  const Kind kind = l.type == "tone" ? Kind::Tone : (l.type == "notes" ? Kind::Notes : Kind::Noise);
  const Color color = l.color == "pink" ? Color::Pink : (l.color == "brown" ? Color::Brown : Color::White);
  const Shape wave = ShapeOf(l.wave), lfoWave = ShapeOf(l.lfoWave);
  const bool linear = l.sweep == "linear";
  for (int r = 0; r < l.repeats; ++r) {
    double start = l.start + r * l.every;
    int first = static_cast<int>(std::lround(start * rate));
    int count = static_cast<int>(std::lround(l.length * rate));
    // Seed, layer index and repeat all enter, so two noise layers or two repeats do not get
    // identical noise, which would add up as one louder sound.
    Noise noise(static_cast<uint64_t>(l.seed) * 1000003ULL + index * 7919ULL + static_cast<uint64_t>(r) + 1);
    Biquad filter;
    double pink[7] = {0, 0, 0, 0, 0, 0, 0};
    double brown = 0, phase = 0, lfoPhase = 0;
    const double f0 = l.frequency, f1 = l.to > 0 ? l.to : l.frequency;
    const double c0 = l.cutoff, c1 = l.cutoffTo > 0 ? l.cutoffTo : l.cutoff;
    const double sweepRatio = f1 / f0, cutoffRatio = c1 / c0;
    size_t note = 0;
    double notePhase = 0;
    for (int i = 0; i < count; ++i) {
      int at = first + i;
      // An explicit clip length may be shorter than the layers; what lies beyond the buffer is cut
      // off.
      if (at < 0 || at >= static_cast<int>(out.size())) continue;
      float t = static_cast<float>(i) / static_cast<float>(rate);
      // Runs from 0 to exactly 1 on the last frame, so sweeps reach their target; a single frame
      // would divide by zero.
      double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
      float v = 0;
      float env;
      if (kind == Kind::Noise) {
        float w = noise.Next();
        if (color == Color::Pink) {
          // Pink noise: filters with different decay rates are summed so the level falls toward
          // high frequencies. pink[6] is set after the sum, so it adds the previous sample's
          // share.
          pink[0] = 0.99886 * pink[0] + w * 0.0555179;
          pink[1] = 0.99332 * pink[1] + w * 0.0750759;
          pink[2] = 0.96900 * pink[2] + w * 0.1538520;
          pink[3] = 0.86650 * pink[3] + w * 0.3104856;
          pink[4] = 0.55000 * pink[4] + w * 0.5329522;
          pink[5] = -0.7616 * pink[5] - w * 0.0168980;
          v = static_cast<float>((pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + w * 0.5362) * 0.11);
          pink[6] = w * 0.115926;
        } else if (color == Color::Brown) {
          // A leaky running sum: dividing by 1.02 lets old values fade, so it stays within -1..1
          // instead of wandering off.
          brown = (brown + 0.02 * w) / 1.02;
          v = static_cast<float>(brown * 3.5);
        } else {
          v = w;
        }
        env = l.env.At(t, l.length);
      } else if (kind == Kind::Tone) {
        // The exp sweep moves by equal ratios: 140 to 45 Hz passes about 79.4 at the middle,
        // against 92.5 for linear.
        double f = linear ? f0 + (f1 - f0) * u : (sweepRatio == 1.0 ? f0 : f0 * std::pow(sweepRatio, u));
        if (l.lfoRate > 0) {
          f += l.lfoDepth * Wave(lfoWave, lfoPhase);
          lfoPhase += l.lfoRate / rate;
        }
        // Summing the steps keeps the wave continuous while the frequency moves. The LFO depth is
        // in Hz and can exceed the frequency; the floor at 0 then holds the phase instead of
        // running it backwards.
        phase += std::max(0.0, f) / rate;
        v = Wave(wave, phase);
        env = l.env.At(t, l.length);
      } else {
        // Each note starts its wave from phase 0, and a rest leaves v at 0. Testing note + 1 keeps
        // the index on the last note.
        while (note + 1 < l.notes.size() && t >= l.notes[note].start + l.notes[note].length) {
          ++note;
          notePhase = 0;
        }
        const Note& n = l.notes[note];
        if (n.frequency > 0) {
          notePhase += n.frequency / rate;
          v = Wave(wave, notePhase);
        }
        env = l.env.At(t - n.start, n.length);
      }
      if (l.hasFilter) {
        // i is 0 on the first frame, so the filter has its coefficients before Run; after that
        // they are renewed every 32 frames to spare the trigonometry. The cutoff sweeps by ratio
        // whatever the layer's sweep field says.
        if (i % 32 == 0) filter.Set(l.filterType, cutoffRatio == 1.0 ? c0 : c0 * std::pow(cutoffRatio, u), l.q, rate);
        v = filter.Run(v);
      }
      out[static_cast<size_t>(at)] += v * env * l.gain;
    }
  }
}

// With start 0.5, count 4, every 0.25 and length 0.1 the end is 0.5 + 0.75 + 0.1 = 1.35 s.
float LayerEnd(const Layer& l) { return l.start + (l.repeats - 1) * l.every + l.length; }

struct Comb {
  std::vector<float> buf;
  size_t i = 0;
  float store = 0;
  float Run(float x, float feedback, float damp) {
    float y = buf[i];
    // The returned sound is smoothed before it goes round again: damp 0 feeds it back unchanged,
    // higher values take the highs out of the tail sooner.
    store = y * (1 - damp) + store * damp;
    buf[i] = x + store * feedback;
    if (++i == buf.size()) i = 0;
    return y;
  }
};

// Smears the sound over time to thicken the echoes. Like Comb it needs a buffer of at least one
// element, which the + 1 in Reverb ensures.
struct Allpass {
  std::vector<float> buf;
  size_t i = 0;
  float Run(float x) {
    float b = buf[i];
    float y = -x + b;
    buf[i] = x + b * 0.5f;
    if (++i == buf.size()) i = 0;
    return y;
  }
};

// Combs side by side build the decaying tail, then allpasses in a row blur it. The buffer isn't
// extended, so a tail running past the clip's end is cut.
void Reverb(std::vector<float>& s, int rate, float room, float damping, float mix) {
  const double k = rate / 44100.0;
  std::vector<Comb> combs;
  // Delays are frames at 44100 Hz, scaled to the rate: 1116 becomes 559 at 22050 Hz, with the + 1.
  for (int d : {1116, 1188, 1277, 1356, 1422, 1491}) combs.push_back({std::vector<float>(static_cast<size_t>(d * k) + 1, 0.0f)});
  std::vector<Allpass> aps;
  for (int d : {556, 441, 341}) aps.push_back({std::vector<float>(static_cast<size_t>(d * k) + 1, 0.0f)});
  // Spans 0.7 to 0.97; staying below 1 is what makes the tail die out.
  const float feedback = 0.7f + 0.27f * room;
  for (float& x : s) {
    float wet = 0;
    for (Comb& c : combs) wet += c.Run(x * 0.015f, feedback, damping);
    for (Allpass& a : aps) wet = a.Run(wet);
    x = x * (1 - mix) + wet * mix * 3.0f;
  }
}

void Echo(std::vector<float>& s, int rate, float delay, float feedback, float mix) {
  size_t d = std::max<size_t>(1, static_cast<size_t>(delay * rate));
  std::vector<float> line(d, 0.0f);
  size_t i = 0;
  for (float& x : s) {
    float y = line[i];
    // The dry sample goes in before x is overwritten. A click of 1 with delay 0.2, feedback 0.3
    // and mix 0.4 returns as 0.4 at 0.2 s and 0.12 at 0.4 s.
    line[i] = x + y * feedback;
    if (++i == d) i = 0;
    x = x + y * mix;
  }
}

}  // namespace

bool AudioSynth::Render(const std::string& text, Result& out, std::string& error) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  float rateF = 44100, length = -1, gain = 1, normalize = -1;
  if (!Num(doc, "sampleRate", rateF, 8000, 96000, error, "clip") || !Num(doc, "length", length, 0.001f, kMaxSeconds, error, "clip") ||
      !Num(doc, "gain", gain, 0, 16, error, "clip") || !Num(doc, "normalize", normalize, 0.01f, 1, error, "clip"))
    return false;
  if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty() || doc["layers"].size() > kMaxLayers) {
    error = "clip: \"layers\" must list 1 to " + std::to_string(kMaxLayers) + " layers";
    return false;
  }
  std::vector<Layer> layers;
  for (size_t i = 0; i < doc["layers"].size(); ++i) {
    Layer l;
    if (!ReadLayer(doc["layers"][i], i, l, error)) return false;
    if (LayerEnd(l) > kMaxSeconds) {
      error = "layer " + std::to_string(i) + " ends after " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
      return false;
    }
    layers.push_back(l);
  }
  const json effects = doc.value("effects", json::array());
  if (!effects.is_array() || effects.size() > kMaxEffects) {
    error = "clip: \"effects\" must list at most " + std::to_string(kMaxEffects) + " effects";
    return false;
  }
  const int rate = static_cast<int>(rateF);
  if (length < 0) {
    length = 0;
    for (const Layer& l : layers) length = std::max(length, LayerEnd(l));
  }
  out.sampleRate = rate;
  out.loop = doc.value("loop", false);
  out.samples.assign(static_cast<size_t>(std::max(1.0f, length * rate)), 0.0f);
  for (size_t i = 0; i < layers.size(); ++i) RenderLayer(layers[i], i, rate, out.samples);

  for (size_t i = 0; i < effects.size(); ++i) {
    const json& e = effects[i];
    std::string where = "effect " + std::to_string(i);
    std::string type;
    if (!e.is_object() || !e.contains("type")) {
      error = where + " needs a type";
      return false;
    }
    if (!Str(e, "type", type, {"reverb", "echo", "drive"}, error, where)) return false;
    if (type == "reverb") {
      float room = 0.5f, damping = 0.5f, mix = 0.3f;
      if (!Num(e, "room", room, 0, 1, error, where) || !Num(e, "damping", damping, 0, 1, error, where) ||
          !Num(e, "mix", mix, 0, 1, error, where))
        return false;
      Reverb(out.samples, rate, room, damping, mix);
    } else if (type == "echo") {
      float delay = 0.2f, feedback = 0.3f, mix = 0.4f;
      if (!Num(e, "delay", delay, 0.001f, 5, error, where) || !Num(e, "feedback", feedback, 0, 0.95f, error, where) ||
          !Num(e, "mix", mix, 0, 1, error, where))
        return false;
      Echo(out.samples, rate, delay, feedback, mix);
    } else {
      float amount = 2;
      if (!Num(e, "amount", amount, 0.1f, 50, error, where)) return false;
      // Dividing by tanh(amount) keeps a full-scale input at 1 while quieter parts are lifted:
      // with amount 2, 0.5 becomes about 0.79.
      float norm = std::tanh(amount);
      for (float& x : out.samples) x = std::tanh(x * amount) / norm;
    }
  }
  float peak = 0;
  for (float x : out.samples) peak = std::max(peak, std::fabs(x));
  float scale = gain;
  // A peak of 0.5 with normalize 0.95 gives 1.9, then gain applies on top, so the clamp below can
  // still cut peaks. A silent clip has no peak to divide by and takes gain alone.
  if (normalize > 0 && peak > 0) scale = normalize / peak * gain;
  for (float& x : out.samples) x = std::clamp(x * scale, -1.0f, 1.0f);
  return true;
}

}  // namespace sl
