#include "engine/render/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/GLContextState.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace sl {

namespace {

const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

const char* kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uPattern;
uniform vec4 uPatternColor;
uniform float uPatternScale;
uniform sampler2D uTex;
uniform int uHasTex;
uniform vec2 uTexScale;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform int uFog;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAdditive;
out vec4 fragColor;

float hash12(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float vnoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash12(i), hash12(i + vec2(1, 0)), u.x), mix(hash12(i + vec2(0, 1)), hash12(i + vec2(1, 1)), u.x), u.y);
}
vec2 planar(vec3 w, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return w.xz;
  if (a.x >= a.z) return w.zy;
  return w.xy;
}
// How much of the pattern colour shows here, faded to its average where it would shimmer.
float patternMask(vec3 w, vec3 n) {
  vec2 p = planar(w, n) * uPatternScale;
  float blur = clamp(length(fwidth(p)) * 1.5 - 0.5, 0.0, 1.0);
  float m = 0.0, avg = 0.5;
  if (uPattern == 1) {
    vec2 c = floor(p);
    m = mod(c.x + c.y, 2.0);
  } else if (uPattern == 2) {
    m = step(0.5, fract(p.y));
  } else if (uPattern == 3) {
    float row = floor(p.y * 2.0);
    vec2 f = fract(vec2(p.x + mod(row, 2.0) * 0.5, p.y * 2.0));
    m = (f.x < 0.05 || f.y < 0.1) ? 1.0 : 0.0;
    avg = 0.15;
  } else if (uPattern == 4) {
    m = vnoise(p * 1.7) * 0.65 + vnoise(p * 7.3) * 0.35;
    blur = clamp(length(fwidth(p)) * 4.0 - 1.0, 0.0, 1.0);
  } else if (uPattern == 6) {
    vec2 f = abs(fract(p) - 0.5);
    m = max(f.x, f.y) > 0.46 ? 1.0 : 0.0;
    avg = 0.15;
  }
  return mix(m, avg, blur);
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = uColor * vColor;
  if (uHasTex == 1) base *= texture(uTex, vUv * uTexScale);
  if (uPattern == 5) {
    float r = length(vUv - vec2(0.5)) * 2.0;
    base.a *= 1.0 - smoothstep(0.15, 1.0, r);
  } else if (uPattern != 0) {
    base.rgb = mix(base.rgb, uPatternColor.rgb, patternMask(vWorld, n) * uPatternColor.a);
  }
  vec3 col = base.rgb;
  if (uLit == 1) {
    float ndl = dot(n, -uLightDir);
    float wrap = clamp((ndl + 0.2) / 1.2, 0.0, 1.0);
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    col = base.rgb * (amb + uLightColor * wrap);
  }
  col += uEmission;
  if (uFog == 1) {
    float d = length(vWorld - uCamPos);
    float f = uFogMode == 0 ? clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0)
                            : exp(-uFogParams.z * d);
    col = uAdditive == 1 ? col * f : mix(uFogColor, col, f);
  }
  fragColor = vec4(col, base.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uRotation;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;

float hash12(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float vnoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash12(i), hash12(i + vec2(1, 0)), u.x), mix(hash12(i + vec2(0, 1)), hash12(i + vec2(1, 1)), u.x), u.y);
}

void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float h = dir.y;
  vec3 col;
  if (h >= 0.0) {
    col = mix(uHorizon, uZenith, pow(h, 0.55));
    // Thin high clouds that turn with the sky's rotation.
    float c = cos(uRotation), s = sin(uRotation);
    vec3 r = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
    vec2 uv = r.xz / (r.y + 0.12) * 1.6;
    float cl = vnoise(uv) * 0.6 + vnoise(uv * 2.7 + 5.1) * 0.4;
    cl = smoothstep(0.55, 0.85, cl) * smoothstep(0.0, 0.25, h);
    col = mix(col, mix(uHorizon, vec3(1.0), 0.6), cl * 0.55);
  } else {
    col = mix(uHorizon, uGround, pow(min(-h * 4.0, 1.0), 0.7));
  }
  float sd = max(dot(dir, uSunDir), 0.0);
  col += uSunColor * (pow(sd, 900.0) * 3.0 + pow(sd, 12.0) * 0.18);
  if (uFog == 1) col = mix(col, uFogColor, exp(-abs(h) * 9.0) * 0.85);
  fragColor = vec4(col, 1.0);
}
)";

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  unsigned version = 0;
  unsigned generation = 0;
  ~GpuMesh() {
    if (!GLContextState::alive() || generation != GLContextState::generation()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

struct GpuTexture {
  GLuint tex = 0;
  unsigned version = 0;
  unsigned generation = 0;
  ~GpuTexture() {
    if (!GLContextState::alive() || generation != GLContextState::generation()) return;
    glDeleteTextures(1, &tex);
  }
};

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

GLuint Link(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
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

void Uniform3(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }
void Uniform3(GLint loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

struct GLRenderBackend::Impl {
  GLuint surface = 0, sky = 0;
  GLuint dynVao = 0, dynVbo = 0, skyVao = 0;
  size_t dynCapacity = 0;
  unsigned generation = 0;

  struct {
    GLint model, viewProj, normalMat, color, emission, lit, pattern, patternColor, patternScale, tex, hasTex, texScale,
        lightDir, lightColor, ambSky, ambGround, camPos, fog, fogMode, fogColor, fogParams, additive;
  } u{};
  struct {
    GLint invViewProj, zenith, horizon, ground, rotation, sunDir, sunColor, fog, fogColor;
  } s{};

  ~Impl() {
    if (!GLContextState::alive() || generation != GLContextState::generation()) return;
    glDeleteProgram(surface);
    glDeleteProgram(sky);
    glDeleteVertexArrays(1, &dynVao);
    glDeleteVertexArrays(1, &skyVao);
    glDeleteBuffers(1, &dynVbo);
  }

  bool Init(std::string* error) {
    generation = GLContextState::generation();
    surface = Link(kSurfaceVertex, kSurfaceFragment, error);
    if (!surface) return false;
    sky = Link(kSkyVertex, kSkyFragment, error);
    if (!sky) return false;
    auto U = [this](const char* n) { return glGetUniformLocation(surface, n); };
    u = {U("uModel"),      U("uViewProj"),    U("uNormalMat"),     U("uColor"),    U("uEmission"),  U("uLit"),
         U("uPattern"),    U("uPatternColor"), U("uPatternScale"), U("uTex"),      U("uHasTex"),    U("uTexScale"),
         U("uLightDir"),   U("uLightColor"),  U("uAmbSky"),        U("uAmbGround"), U("uCamPos"),    U("uFog"),
         U("uFogMode"),    U("uFogColor"),    U("uFogParams"),     U("uAdditive")};
    auto S = [this](const char* n) { return glGetUniformLocation(sky, n); };
    s = {S("uInvViewProj"), S("uZenith"), S("uHorizon"), S("uGround"), S("uRotation"),
         S("uSunDir"),      S("uSunColor"), S("uFog"),   S("uFogColor")};

    glGenVertexArrays(1, &dynVao);
    glGenBuffers(1, &dynVbo);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    const GLsizei stride = sizeof(DynamicVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glGenVertexArrays(1, &skyVao);
    glBindVertexArray(0);
    return true;
  }

  GpuMesh* MeshBuffers(const Mesh& m) {
    auto g = std::static_pointer_cast<GpuMesh>(m.gpu);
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
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      m.gpu = g;
    }
    if (g->version != m.version()) {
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
    return g.get();
  }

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

  void SetMaterial(const Material* m) {
    static const std::shared_ptr<Material> kVertexColour = Material::Unlit(Color::white, BlendMode::Transparent);
    if (!m) m = kVertexColour.get();
    glUniform4f(u.color, m->color.r, m->color.g, m->color.b, m->color.a);
    Uniform3(u.emission, m->emission);
    glUniform1i(u.lit, m->shading == ShadingMode::Lit ? 1 : 0);
    glUniform1i(u.pattern, static_cast<int>(m->pattern));
    glUniform4f(u.patternColor, m->patternColor.r, m->patternColor.g, m->patternColor.b, m->patternColor.a);
    glUniform1f(u.patternScale, m->patternScale > 0.0f ? m->patternScale : 1.0f);
    glUniform1i(u.additive, m->blend == BlendMode::Additive ? 1 : 0);
    glUniform1i(u.fog, fogOn && m->fog ? 1 : 0);
    if (m->mainTexture) {
      glActiveTexture(GL_TEXTURE0);
      TextureOf(*m->mainTexture);
      glUniform1i(u.hasTex, 1);
      glUniform2f(u.texScale, m->textureScale.x, m->textureScale.y);
    } else {
      glUniform1i(u.hasTex, 0);
    }
    if (m->twoSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    if (m->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  void DrawItem(const sl::DrawItem& item) {
    GpuMesh* g = MeshBuffers(*item.mesh);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m);
    Matrix4x4 nm = item.model.Inverse().Transposed();
    float n3[9];
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) n3[c * 3 + r] = nm.at(r, c);
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, n3);
    SetMaterial(item.material);
    glBindVertexArray(g->vao);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
  }

  void DrawSky(const CameraPass& pass, const FrameRecord& frame) {
    const Material* m = pass.sky;
    glUseProgram(sky);
    Matrix4x4 inv = (pass.projection * pass.view).Inverse();
    glUniformMatrix4fv(s.invViewProj, 1, GL_FALSE, inv.m);
    Uniform3(s.zenith, m->GetColor("_SkyColor"));
    Uniform3(s.horizon, m->GetColor("_HorizonColor"));
    Uniform3(s.ground, m->GetColor("_GroundColor"));
    glUniform1f(s.rotation, m->GetFloat("_Rotation") * Mathf::Deg2Rad);
    Uniform3(s.sunDir, -frame.lighting.lightDirection);
    Uniform3(s.sunColor, frame.lighting.lightColor);
    glUniform1i(s.fog, frame.lighting.fog && pass.fog ? 1 : 0);
    Uniform3(s.fogColor, frame.lighting.fogColor);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
  }

  void Pass(const CameraPass& pass, const FrameRecord& frame) {
    glViewport(pass.x, pass.y, pass.width, pass.height);
    glScissor(pass.x, pass.y, pass.width, pass.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (pass.clearFlags) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor:
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClearFlags::Nothing: break;
    }

    const LightingState& L = frame.lighting;
    fogOn = L.fog && pass.fog;
    glUseProgram(surface);
    Matrix4x4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, vp.m);
    Uniform3(u.lightDir, L.lightDirection);
    Uniform3(u.lightColor, L.lightColor);
    Uniform3(u.ambSky, L.ambientSky);
    Uniform3(u.ambGround, L.ambientGround);
    Uniform3(u.camPos, pass.position);
    glUniform1i(u.fogMode, L.fogMode == FogMode::Linear ? 0 : 1);
    Uniform3(u.fogColor, L.fogColor);
    glUniform3f(u.fogParams, L.fogStart, L.fogEnd, L.fogDensity);
    glUniform1i(u.tex, 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const sl::DrawItem& item : pass.opaque) DrawItem(item);

    if (pass.sky) {
      DrawSky(pass, frame);
      glUseProgram(surface);
    }

    if (pass.blended.empty()) return;
    if (!pass.vertices.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
      size_t bytes = pass.vertices.size() * sizeof(DynamicVertex);
      if (bytes > dynCapacity) {
        dynCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity), nullptr, GL_STREAM_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.vertices.data());
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    static const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (const BlendedDraw& d : pass.blended) {
      if (!d.dynamic) {
        DrawItem(pass.transparent[static_cast<size_t>(d.index)]);
        continue;
      }
      const DynamicBatch& b = pass.batches[static_cast<size_t>(d.index)];
      if (b.vertexCount <= 0) continue;
      glUniformMatrix4fv(u.model, 1, GL_FALSE, Matrix4x4::Identity().m);
      glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, kIdentity3);
      SetMaterial(b.material);
      glUniform1i(u.lit, 0);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(dynVao);
      glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
      glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  bool fogOn = false;
  int frameWidth = 0, frameHeight = 0;
};

GLRenderBackend::GLRenderBackend() : impl_(std::make_unique<Impl>()) {}
GLRenderBackend::~GLRenderBackend() = default;

bool GLRenderBackend::Init(std::string* error) { return impl_->Init(error); }

void GLRenderBackend::Draw(const FrameRecord& frame) {
  impl_->frameWidth = frame.width;
  impl_->frameHeight = frame.height;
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

bool GLRenderBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  width = impl_->frameWidth;
  height = impl_->frameHeight;
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
  return true;
}

}  // namespace sl
