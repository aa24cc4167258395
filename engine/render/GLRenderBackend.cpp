/*
 * Draws a FrameRecord with OpenGL 3.3. Draw runs Pass for each camera: opaque items, then the sky,
 * then the blended draws in the order given. Each material becomes an integer key that picks a
 * shader variant, compiled on first use and cached. Mesh and texture objects are kept on the Mesh
 * and Texture2D themselves, refilled when the version changes and rebuilt when the context
 * generation does. Init must succeed, with the context current, before Draw; ReadPixels then reads
 * what the last Draw left in the back buffer.
 */
#include "engine/render/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/render/GLContextState.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace sl {

namespace {

// Shader bodies; the version line and the variant's defines go in front of them.
const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vec3 n = normalize(uNormalMat * aNormal);
  vNormal = n;
  vUv = aUv;
  vColor = aColor;
#if LIT
  // Faces are flat, so light computed at the corners is exact; the wrap softens the terminator.
  float wrap = clamp((dot(n, -uLightDir) + 0.2) / 1.2, 0.0, 1.0);
  vLight = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + uLightColor * wrap;
#else
  vLight = vec3(1.0);
#endif
  gl_Position = uViewProj * w;
}
)";

// Variants: PATTERN (0 none, 1 checker, 2 stripes, 3 bricks, 4 noise, 5 radial, 6 grid), LIT,
// TEX, FOG (0 none, 1 linear, 2 exponential), ADDITIVE. Each compiles only what it uses, since
// a software rasteriser pays for every branch of a shader.
const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec4 uPatternColor;
uniform float uPatternScale;
uniform sampler2D uTex;
uniform vec2 uTexScale;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform sampler2D uNoise;
out vec4 fragColor;

#if PATTERN != 0 && PATTERN != 5
vec2 planar(vec3 w, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return w.xz;
  if (a.x >= a.z) return w.zy;
  return w.xy;
}
// How much of the pattern colour shows here, faded to its average where it would shimmer.
float patternMask(vec3 w, vec3 n) {
  vec2 p = planar(w, n) * uPatternScale;
#if PATTERN == 4
  // The mip level from the distance (no screen-space derivatives: cheaper on a software rasteriser).
  return texture(uNoise, p * 0.11).r;
#else
  float blur = clamp(length(fwidth(p)) * 1.5 - 0.5, 0.0, 1.0);
#if PATTERN == 1
  vec2 c = floor(p);
  float m = mod(c.x + c.y, 2.0), avg = 0.5;
#elif PATTERN == 2
  float m = step(0.5, fract(p.y)), avg = 0.5;
#elif PATTERN == 3
  float row = floor(p.y * 2.0);
  vec2 f = fract(vec2(p.x + mod(row, 2.0) * 0.5, p.y * 2.0));
  float m = (f.x < 0.05 || f.y < 0.1) ? 1.0 : 0.0, avg = 0.15;
#else
  vec2 f = abs(fract(p) - 0.5);
  float m = max(f.x, f.y) > 0.46 ? 1.0 : 0.0, avg = 0.15;
#endif
  return mix(m, avg, blur);
#endif
}
#endif

void main() {
  vec4 base = uColor * vColor;
#if TEX
  base *= texture(uTex, vUv * uTexScale);
#endif
#if PATTERN == 5
  base.a *= 1.0 - smoothstep(0.15, 1.0, length(vUv - vec2(0.5)) * 2.0);
#elif PATTERN != 0
  base.rgb = mix(base.rgb, uPatternColor.rgb, patternMask(vWorld, vNormal) * uPatternColor.a);
#endif
  vec3 col = base.rgb * vLight + uEmission;
#if FOG
  float d = length(vWorld - uCamPos);
#if FOG == 1
  float f = clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
#else
  float f = exp(-uFogParams.z * d);
#endif
#if ADDITIVE
  col *= f;
#else
  col = mix(uFogColor, col, f);
#endif
#endif
  fragColor = vec4(col, base.a);
}
)";

// The sky is a dome around the camera coloured at its corners (gradient, haze, sun glow and
// clouds that turn with the rotation); only the sun's disc is worked out per pixel.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;  // without the camera's translation
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uRotation;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
out vec3 vColor;
out vec3 vDir;
out vec2 vCloudUv;
out float vCloud;
out float vHaze;

void main() {
  vec3 dir = aPos;
  float h = dir.y;
  vec3 col;
  if (h >= 0.0) {
    col = mix(uHorizon, uZenith, pow(h, 0.4));
  } else {
    col = mix(uHorizon, uGround, pow(min(-h * 4.0, 1.0), 0.7));
  }
  // Clouds on a plane above, turned with the sky.
  float c = cos(uRotation), s = sin(uRotation);
  vec3 r = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
  vCloudUv = r.xz / (max(r.y, 0.0) + 0.12) * 0.12;
  vCloud = smoothstep(0.0, 0.25, h);
  float sd = max(dot(dir, uSunDir), 0.0);
  col += uSunColor * pow(sd, 10.0) * 0.16;
  vHaze = uFog == 1 ? exp(-abs(h) * 8.0) * 0.85 : 0.0;
  vColor = col;
  vDir = dir;
  gl_Position = (uViewProj * vec4(dir, 1.0)).xyww;  // on the far plane
}
)";

const char* kSkyFragment = R"(
in vec3 vColor;
in vec3 vDir;
in vec2 vCloudUv;
in float vCloud;
in float vHaze;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform sampler2D uNoise;
out vec4 fragColor;
void main() {
  float cl = smoothstep(0.48, 0.78, texture(uNoise, vCloudUv).r) * vCloud;
  vec3 col = mix(vColor, mix(uHorizon, vec3(1.0), 0.65), cl * 0.6);
  col = mix(col, uFogColor, vHaze);
  float sd = dot(normalize(vDir), uSunDir);
  float glow = max(sd - 0.96, 0.0) * 25.0;
  col += uSunColor * (glow * glow * 0.3 + smoothstep(0.9993, 0.9997, sd) * 2.0);
  fragColor = vec4(col, 1.0);
}
)";

// A sphere of unit directions for the sky, smooth (shared corners).
void SkyDome(std::vector<float>& positions, std::vector<uint32_t>& indices) {
  constexpr int kSeg = kSkyDomeSegments, kRing = kSkyDomeRings;
  // Both loops run one past the count: the rows need a last pole, and each row repeats its first
  // corner at the seam. That makes 25 * 49 = 1225 corners.
  for (int i = 0; i <= kRing; ++i) {
    float polar = Mathf::PI * static_cast<float>(i) / kRing;
    for (int j = 0; j <= kSeg; ++j) {
      float a = 2.0f * Mathf::PI * static_cast<float>(j) / kSeg;
      positions.insert(positions.end(), {Mathf::Sin(polar) * Mathf::Cos(a), Mathf::Cos(polar), Mathf::Sin(polar) * Mathf::Sin(a)});
    }
  }
  for (int i = 0; i < kRing; ++i)
    for (int j = 0; j < kSeg; ++j) {
      // A row holds kSeg + 1 corners, so c lies directly below a. With 48 segments, i = 1 and j =
      // 0 give a = 49, b = 50, c = 98, d = 99.
      uint32_t a = static_cast<uint32_t>(i * (kSeg + 1) + j), b = a + 1, c = a + kSeg + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
}

// The buffers of one mesh, owned through the mesh's gpu pointer. version is the mesh version last
// uploaded, and generation is the context the names were made in.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  unsigned version = 0;
  unsigned generation = 0;
  ~GpuMesh() {
    // Object names mean something only in their own context. After a close the same numbers may
    // belong to new objects, so a stale holder deletes nothing.
    if (!GLContextState::alive() || generation != GLContextState::generation()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

// The texture counterpart of GpuMesh, with the same version and generation rules.
struct GpuTexture {
  GLuint tex = 0;
  unsigned version = 0;
  unsigned generation = 0;
  ~GpuTexture() {
    if (!GLContextState::alive() || generation != GLContextState::generation()) return;
    glDeleteTextures(1, &tex);
  }
};

// Returns 0 on failure, after deleting the shader and copying the log to error if one was given.
// The log is cut to what fits in the buffer.
GLuint Compile(GLenum type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const std::string& defines, const char* vs, const char* fs, std::string* error) {
  // GLSL wants the version line first, so the defines follow it. Both stages get the same defines
  // and so agree on the variant.
  std::string head = "#version 330 core\n" + defines;
  GLuint v = Compile(GL_VERTEX_SHADER, (head + vs).c_str(), error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, (head + fs).c_str(), error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is only marked by this call and goes away with the program, so
  // nothing is left to free on either path below.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A tileable value-noise image (three octaves), 0..1 in one channel.
std::vector<uint8_t> NoiseImage(int size) {
  // Hashes a lattice point to 0..1. Taking x and y modulo the period makes the point past the last
  // one equal the first, which is what lets the image tile. The multiplications rely on unsigned
  // wraparound.
  auto lattice = [](int x, int y, int period) {
    uint32_t h = static_cast<uint32_t>(x % period) * 374761393u + static_cast<uint32_t>(y % period) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
  };
  std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = 0.0f, weight = 0.0f, amp = 1.0f;
      // Octaves of 8, 16 and 32 cells weigh 1, 0.5 and 0.25, so weight ends at 1.75.
      for (int period = 8; period <= 32; period *= 2, amp *= 0.5f) {
        // Pixel to lattice position: at size 128 and period 8, x = 24 gives 1.5, halfway between
        // points 1 and 2.
        float fx = static_cast<float>(x) * period / size, fy = static_cast<float>(y) * period / size;
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = fx - ix, ty = fy - iy;
        // Eases the blend so that its slope is zero at the lattice points, which avoids visible
        // creases between cells: 0.25 becomes 0.15625.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        float a = lattice(ix, iy, period), b = lattice(ix + 1, iy, period);
        float c = lattice(ix, iy + 1, period), d = lattice(ix + 1, iy + 1, period);
        v += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
        weight += amp;
      }
      // Dividing by the total weight brings the sum back to 0..1, and adding 0.5 rounds to the
      // nearest byte.
      out[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(v / weight * 255.0f + 0.5f);
    }
  return out;
}

void Uniform3(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }
void Uniform3(GLint loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

// One compiled variant of the surface shader and where its uniforms are.
struct SurfaceProgram {
  // 0 marks a variant that failed to build.
  GLuint id = 0;
  // A uniform that a variant does not use has location -1, and OpenGL ignores writes to it. That
  // is why Use and SetMaterial can set most values without asking which variant they have.
  GLint model, viewProj, normalMat, color, emission, patternColor, patternScale, tex, texScale, lightDir, lightColor,
      ambSky, ambGround, camPos, fogColor, fogParams, noise;
  unsigned passSerial = 0;  // the pass whose shared uniforms it holds
};

// The GL objects and the state of the draw in progress. pass and frame point at the caller's data
// and are set at the start of each Pass; current is the surface program now bound, or null when
// that is not known.
struct GLRenderBackend::Impl {
  std::unordered_map<int, SurfaceProgram> surfaces;
  GLuint sky = 0;
  GLuint dynVao = 0, dynVbo = 0, skyVao = 0, noise = 0;
  // Bytes allocated in dynVbo, not bytes in use.
  size_t dynCapacity = 0;
  unsigned generation = 0;
  unsigned passSerial = 0;
  const CameraPass* pass = nullptr;
  const FrameRecord* frame = nullptr;
  SurfaceProgram* current = nullptr;
  bool fogOn = false;
  int frameWidth = 0, frameHeight = 0;
  RenderStats stats;  // of the frame being drawn
  std::string lastError;

  GLuint skyVbo = 0, skyEbo = 0;
  GLsizei skyCount = 0;
  struct {
    GLint viewProj, zenith, horizon, ground, rotation, sunDir, sunColor, fog, fogColor, noise;
  } s{};

  // Also copes with an Init that stopped halfway, since OpenGL ignores deletion of the name 0.
  ~Impl() {
    if (!GLContextState::alive() || generation != GLContextState::generation()) return;
    for (auto& [key, prog] : surfaces) glDeleteProgram(prog.id);
    glDeleteProgram(sky);
    glDeleteVertexArrays(1, &dynVao);
    glDeleteVertexArrays(1, &skyVao);
    glDeleteBuffers(1, &dynVbo);
    glDeleteBuffers(1, &skyVbo);
    glDeleteBuffers(1, &skyEbo);
    glDeleteTextures(1, &noise);
  }

  // Packs a variant into bits: 0-2 pattern, 3 lit, 4 texture, 5-6 fog, 7 additive. Pattern 1, lit,
  // textured and fogged is 1 + 8 + 16 + 32 = 57. The pattern enum's values must stay below 8 and
  // match the PATTERN numbers in the shader.
  static int KeyOf(const Material& m, bool fog) {
    int pattern = static_cast<int>(m.pattern);
    int lit = m.shading == ShadingMode::Lit ? 1 : 0;
    int tex = m.mainTexture ? 1 : 0;
    int fogMode = fog && m.fog ? 1 : 0;  // 2 for exponential, filled in by the caller
    int additive = m.blend == BlendMode::Additive ? 1 : 0;
    return pattern | lit << 3 | tex << 4 | fogMode << 5 | additive << 7;
  }

  SurfaceProgram* Surface(int key) {
    auto it = surfaces.find(key);
    // A failed variant stays in the map with id 0, so it is not compiled again for every draw; its
    // items are skipped instead.
    if (it != surfaces.end()) return it->second.id ? &it->second : nullptr;
    std::string defines = "#define PATTERN " + std::to_string(key & 7) + "\n#define LIT " +
                          std::to_string(key >> 3 & 1) + "\n#define TEX " + std::to_string(key >> 4 & 1) +
                          "\n#define FOG " + std::to_string(key >> 5 & 3) + "\n#define ADDITIVE " +
                          std::to_string(key >> 7 & 1) + "\n";
    SurfaceProgram prog;
    prog.id = Link(defines, kSurfaceVertex, kSurfaceFragment, &lastError);
    // The returned pointer refers into the map. An unordered_map does not move its values when it
    // grows, so current stays valid as variants are added.
    SurfaceProgram& slot = surfaces[key] = prog;
    if (!slot.id) return nullptr;
    auto U = [&](const char* n) { return glGetUniformLocation(slot.id, n); };
    slot.model = U("uModel");
    slot.viewProj = U("uViewProj");
    slot.normalMat = U("uNormalMat");
    slot.color = U("uColor");
    slot.emission = U("uEmission");
    slot.patternColor = U("uPatternColor");
    slot.patternScale = U("uPatternScale");
    slot.tex = U("uTex");
    slot.texScale = U("uTexScale");
    slot.lightDir = U("uLightDir");
    slot.lightColor = U("uLightColor");
    slot.ambSky = U("uAmbSky");
    slot.ambGround = U("uAmbGround");
    slot.camPos = U("uCamPos");
    slot.fogColor = U("uFogColor");
    slot.fogParams = U("uFogParams");
    slot.noise = U("uNoise");
    return &slot;
  }

  bool Init(std::string* error) {
    // Stamped before anything is created, so the destructor can also clean up after a failed Init.
    generation = GLContextState::generation();
    // The plainest and the richest variants must build; the rest build when first drawn.
    if (!Surface(1 << 3) || !Surface(4 | 1 << 3 | 1 << 4 | 1 << 5)) {
      if (error) *error = lastError;
      return false;
    }
    sky = Link("", kSkyVertex, kSkyFragment, error);
    if (!sky) return false;
    auto S = [this](const char* n) { return glGetUniformLocation(sky, n); };
    // Filled by position: the order here must match the order of the fields in s.
    s = {S("uViewProj"), S("uZenith"),   S("uHorizon"), S("uGround"),   S("uRotation"),
         S("uSunDir"),   S("uSunColor"), S("uFog"),     S("uFogColor"), S("uNoise")};

    glGenVertexArrays(1, &dynVao);
    glGenBuffers(1, &dynVbo);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    const GLsizei stride = sizeof(DynamicVertex);
    // The indices match the layout locations in the surface shader. Location 1, the normal, stays
    // disabled, so batches take the constant normal that Pass sets. The vertex array remembers
    // dynVbo itself, so giving that buffer new storage later needs no new setup.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    std::vector<float> domePositions;
    std::vector<uint32_t> domeIndices;
    SkyDome(domePositions, domeIndices);
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyVbo);
    glGenBuffers(1, &skyEbo);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(domePositions.size() * sizeof(float)), domePositions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // The index buffer binding is stored in the bound vertex array, so skyVao must still be bound
    // here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(domeIndices.size() * sizeof(uint32_t)),
                 domeIndices.data(), GL_STATIC_DRAW);
    skyCount = static_cast<GLsizei>(domeIndices.size());
    // Unbound so that a later index buffer binding cannot alter skyVao.
    glBindVertexArray(0);

    // The finest octave has 32 cells, which leaves 4 texels for each.
    constexpr int kNoiseSize = 128;
    std::vector<uint8_t> img = NoiseImage(kNoiseSize);
    glGenTextures(1, &noise);
    glBindTexture(GL_TEXTURE_2D, noise);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE, img.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Reads a single mip level per sample instead of blending two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The shaders sample far outside 0..1, so the tileable image has to repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return true;
  }

  GpuMesh* MeshBuffers(const Mesh& m) {
    auto g = std::static_pointer_cast<GpuMesh>(m.gpu);
    // Missing or from another context: make new names. Replacing m.gpu may destroy the old holder,
    // which then deletes nothing because its generation no longer matches.
    if (!g || g->generation != GLContextState::generation()) {
      g = std::make_shared<GpuMesh>();
      g->generation = GLContextState::generation();
      glGenVertexArrays(1, &g->vao);
      glGenBuffers(1, &g->vbo);
      glGenBuffers(1, &g->ebo);
      glBindVertexArray(g->vao);
      glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
      const GLsizei stride = sizeof(MeshVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      // No array is set up for location 3, the vertex colour; DrawItem supplies a constant for it.
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      m.gpu = g;
    }
    if (g->version != m.version()) {
      // Must be bound before the index buffer, or the binding below would change whichever vertex
      // array was bound last.
      glBindVertexArray(g->vao);
      glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                   GL_STATIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                   m.indices.data(), GL_STATIC_DRAW);
      g->count = static_cast<GLsizei>(m.indices.size());
      g->version = m.version();
    }
    // The raw pointer stays valid because m.gpu shares ownership.
    return g.get();
  }

  // Returns the texture and leaves it bound to the active unit, even when nothing is uploaded. The
  // caller must select unit 0 first, or the noise on unit 1 would be replaced.
  GLuint TextureOf(const Texture2D& t) {
    auto g = std::static_pointer_cast<GpuTexture>(t.gpu);
    if (!g || g->generation != GLContextState::generation()) {
      g = std::make_shared<GpuTexture>();
      g->generation = GLContextState::generation();
      glGenTextures(1, &g->tex);
      t.gpu = g;
    }
    glBindTexture(GL_TEXTURE_2D, g->tex);
    if (g->version != t.version()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
      // No mip levels are made here, so the minifying filter must be one that needs none; a mipmap
      // filter would leave the texture incomplete. Filter and wrap settings are sent along with
      // the pixels, when the version changes.
      GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      g->version = t.version();
    }
    return g->tex;
  }

  // Binds the variant for a material and gives it this pass's shared uniforms if it lacks them.
  SurfaceProgram* Use(const Material& m) {
    int key = KeyOf(m, fogOn);
    // KeyOf marks fog as 1, linear; for exponential fog the field becomes 2. Key 57 loses its 32,
    // gains 64 and ends as 89.
    if (key >> 5 & 3 && frame->lighting.fogMode == FogMode::Exponential) key = (key & ~(3 << 5)) | 2 << 5;
    SurfaceProgram* p = Surface(key);
    if (!p) return nullptr;
    if (p != current) {
      glUseProgram(p->id);
      current = p;
    }
    // Uniform values belong to a program and survive switching away, so each program needs the
    // shared ones once per pass. Pass raises the serial before drawing, so a new program, still at
    // 0, gets them on first use.
    if (p->passSerial != passSerial) {
      const LightingState& L = frame->lighting;
      Matrix4x4 vp = pass->projection * pass->view;
      glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, vp.m);
      Uniform3(p->lightDir, L.lightDirection);
      Uniform3(p->lightColor, L.lightColor);
      Uniform3(p->ambSky, L.ambientSky);
      Uniform3(p->ambGround, L.ambientGround);
      Uniform3(p->camPos, pass->position);
      Uniform3(p->fogColor, L.fogColor);
      glUniform3f(p->fogParams, L.fogStart, L.fogEnd, L.fogDensity);
      // Texture unit 0 is the material's texture and unit 1 the noise, as bound in Pass.
      glUniform1i(p->tex, 0);
      glUniform1i(p->noise, 1);
      p->passSerial = passSerial;
    }
    return p;
  }

  // Makes a material current: program, uniforms, texture, culling and blend function. Returns null
  // when the variant did not build, and the caller must then skip the draw. A null material stands
  // for white, unlit and alpha blended, which shows the vertex colours as they are.
  SurfaceProgram* SetMaterial(const Material* m) {
    static const std::shared_ptr<Material> kVertexColour = Material::Unlit(Color::white, BlendMode::Transparent);
    if (!m) m = kVertexColour.get();
    SurfaceProgram* p = Use(*m);
    if (!p) return nullptr;
    glUniform4f(p->color, m->color.r, m->color.g, m->color.b, m->color.a);
    Uniform3(p->emission, m->emission);
    glUniform4f(p->patternColor, m->patternColor.r, m->patternColor.g, m->patternColor.b, m->patternColor.a);
    // A scale of zero or less would flatten or mirror the pattern, so 1 is used instead.
    glUniform1f(p->patternScale, m->patternScale > 0.0f ? m->patternScale : 1.0f);
    if (m->mainTexture) {
      glActiveTexture(GL_TEXTURE0);
      TextureOf(*m->mainTexture);
      glUniform2f(p->texScale, m->textureScale.x, m->textureScale.y);
    }
    // Set for every draw, since the previous item or batch may have left another state. The blend
    // function has no effect while Pass keeps blending off for opaque items.
    if (m->twoSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    if (m->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return p;
  }

  // Draws one mesh, which must not be null; both the opaque and the blended loop of Pass come
  // here.
  void DrawItem(const sl::DrawItem& item) {
    SurfaceProgram* p = SetMaterial(item.material);
    if (!p) return;
    GpuMesh* g = MeshBuffers(*item.mesh);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, item.model.m);
    // The inverse transpose keeps normals at right angles to a surface under uneven scale: with
    // scale (2, 1, 1) the normal direction (1, 1, 0) becomes (0.5, 1, 0). The shader restores unit
    // length.
    Matrix4x4 nm = item.model.Inverse().Transposed();
    float n3[9];
    // OpenGL expects columns one after another, so element (r, c) goes to c * 3 + r.
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) n3[c * 3 + r] = nm.at(r, c);
    glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, n3);
    glBindVertexArray(g->vao);
    // White leaves the material's colour unchanged when the shader multiplies the two.
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += g->count / 3;
  }

  void DrawSky() {
    const Material* m = pass->sky;
    glUseProgram(sky);
    // The sky program has replaced the surface program; without this reset, Use could skip binding
    // its own again.
    current = nullptr;
    Matrix4x4 rotationOnly = pass->view;
    // Without translation the dome stays centred on the camera, wherever it is.
    rotationOnly.at(0, 3) = rotationOnly.at(1, 3) = rotationOnly.at(2, 3) = 0.0f;
    Matrix4x4 vp = pass->projection * rotationOnly;
    glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, vp.m);
    Uniform3(s.zenith, m->GetColor("_SkyColor"));
    Uniform3(s.horizon, m->GetColor("_HorizonColor"));
    Uniform3(s.ground, m->GetColor("_GroundColor"));
    glUniform1f(s.rotation, m->GetFloat("_Rotation") * Mathf::Deg2Rad);
    // The shader wants the direction towards the sun, opposite to the way the light travels.
    Uniform3(s.sunDir, -frame->lighting.lightDirection);
    Uniform3(s.sunColor, frame->lighting.lightColor);
    glUniform1i(s.fog, fogOn ? 1 : 0);
    Uniform3(s.fogColor, frame->lighting.fogColor);
    glUniform1i(s.noise, 1);
    // The camera sits inside the dome, so culling is turned off and the winding of its triangles
    // does not matter.
    glDisable(GL_CULL_FACE);
    // The vertex shader puts the dome exactly on the far plane, the same depth that a clear
    // leaves. GL_LESS would reject it there; GL_LEQUAL passes while nearer geometry still hides
    // it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao);
    glDrawElements(GL_TRIANGLES, skyCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += skyCount / 3;
    // Put back for the blended draws that follow in this pass.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
  }

  // Draws one camera's view. Both arguments must outlive the call, since Use and DrawSky read them
  // through the stored pointers.
  void Pass(const CameraPass& cameraPass, const FrameRecord& frameRecord) {
    pass = &cameraPass;
    frame = &frameRecord;
    ++passSerial;
    // Other code may have bound a program since the last pass, so the first draw must bind its
    // own.
    current = nullptr;
    glViewport(pass->x, pass->y, pass->width, pass->height);
    // glClear ignores the viewport but obeys the scissor box; without it a small camera would
    // clear the whole window.
    glScissor(pass->x, pass->y, pass->width, pass->height);
    glEnable(GL_SCISSOR_TEST);
    // Clears also obey the write masks, so both must be on before the switch below.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (pass->clearFlags) {
      case CameraClearFlags::Skybox:
        // The sky dome covers every pixel the scene leaves: only depth needs clearing, which a
        // software rasteriser saves a full-screen write for.
        if (pass->sky) {
          glClear(GL_DEPTH_BUFFER_BIT);
          break;
        }
        // A Skybox camera without a sky material clears to its background colour.
        [[fallthrough]];
      case CameraClearFlags::SolidColor:
        glClearColor(pass->background.r, pass->background.g, pass->background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
      // Depth is kept too, so what earlier cameras drew can still hide this camera's items.
      case CameraClearFlags::Nothing: break;
    }
    // Fog needs the scene's switch and the camera's; KeyOf adds the material's own.
    fogOn = frame->lighting.fog && pass->fog;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, noise);
    // Unit 0 is left active for material textures.
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Front faces wind clockwise, as AddQuad's corners do.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const sl::DrawItem& item : pass->opaque) DrawItem(item);

    // Drawn after the opaque items so that covered pixels fail the depth test and cost no shading,
    // and before the blended draws so that they mix with the sky.
    if (pass->sky) DrawSky();

    if (pass->blended.empty()) return;
    // The vertices of all batches go up in one copy, and each batch then draws its own range of
    // them.
    if (!pass->vertices.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
      size_t bytes = pass->vertices.size() * sizeof(DynamicVertex);
      // Doubling leaves room to grow: 10000 bytes allocate 20000, and later passes up to that size
      // reuse the storage.
      if (bytes > dynCapacity) {
        dynCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity), nullptr, GL_STREAM_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass->vertices.data());
    }
    glEnable(GL_BLEND);
    // Blended draws are still hidden by opaque ones but write no depth, so they do not cut holes
    // in each other.
    glDepthMask(GL_FALSE);
    static const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Nothing is sorted here; the list must already be in back-to-front order.
    for (const BlendedDraw& d : pass->blended) {
      if (!d.dynamic) {
        DrawItem(pass->transparent[static_cast<size_t>(d.index)]);
        continue;
      }
      const DynamicBatch& b = pass->batches[static_cast<size_t>(d.index)];
      if (b.vertexCount <= 0) continue;
      SurfaceProgram* p = SetMaterial(b.material);
      if (!p) continue;
      // Batch vertices are already in world space.
      glUniformMatrix4fv(p->model, 1, GL_FALSE, Matrix4x4::Identity().m);
      glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, kIdentity3);
      // Must follow SetMaterial, which turns culling on for one-sided materials; lines and ground
      // quads should show from either side.
      glDisable(GL_CULL_FACE);
      glBindVertexArray(dynVao);
      // Batches carry no normals. Straight up gives a lit material the full sky ambient, and a
      // non-zero vector is needed because the shader normalises it.
      glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
      glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
      ++stats.drawCalls;
      stats.triangles += b.vertexCount / 3;
    }
    // Depth writes go back on for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
};

GLRenderBackend::GLRenderBackend() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
GLRenderBackend::~GLRenderBackend() = default;

bool GLRenderBackend::Init(std::string* error) { return impl_->Init(error); }

const RenderStats& GLRenderBackend::lastStats() const { return impl_->stats; }

void GLRenderBackend::Draw(const FrameRecord& frame) {
  impl_->stats = RenderStats{};
  impl_->stats.passes = static_cast<int>(frame.passes.size());
  impl_->frameWidth = frame.width;
  impl_->frameHeight = frame.height;
  // With no camera to clear anything, the whole window is painted black instead of showing an old
  // frame.
  if (frame.passes.empty()) {
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraPass& pass : frame.passes) impl_->Pass(pass, frame);
  // Leave plain state for whatever draws next (screen UI).
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, frame.width, frame.height);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Copies the last drawn frame as RGBA, top row first. Call it before the buffers are swapped,
// since the back buffer's contents are undefined afterwards. Returns false if no frame with a size
// has been drawn, though width and height are written even then.
bool GLRenderBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  width = impl_->frameWidth;
  height = impl_->frameHeight;
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glReadBuffer(GL_BACK);
  // Rows are packed without padding, which the row size below relies on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  // OpenGL returns the bottom row first, so rows are copied in reverse: at height 4, output row 0
  // comes from row 3.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
  return true;
}

}  // namespace sl
