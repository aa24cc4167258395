#pragma once
// What one frame draws, built from the scene by the RenderSystem and handed to a backend:
// one pass per camera in depth order, each with its mesh draws and camera-facing geometry.
// The null backend only keeps it, which is how tests see what would be drawn.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace sl {

class Camera;
class Material;
class Mesh;
class Renderer;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class FogMode { Linear, Exponential };

// A mesh drawn with a material at a world pose.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  float distance = 0.0f;  // from the camera, world units
  const Renderer* renderer = nullptr;
};

// A vertex of camera-facing geometry (lines, particles, shadows), in world space.
struct DynamicVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

// A run of triangles of camera-facing geometry with one material.
struct DynamicBatch {
  const Material* material = nullptr;  // nullptr: unlit vertex colour, alpha blended
  int firstVertex = 0;
  int vertexCount = 0;  // three per triangle
  float distance = 0.0f;
  const Renderer* renderer = nullptr;
};

// A blended draw in back-to-front order: a mesh item or a dynamic batch.
struct BlendedDraw {
  int queue = 3000;
  float distance = 0.0f;
  bool dynamic = false;
  int index = 0;  // into transparent or batches
};

struct CameraPass {
  const Camera* camera = nullptr;
  float depth = 0.0f;
  int x = 0, y = 0, width = 1, height = 1;  // viewport in pixels from the bottom left
  Matrix4x4 view;                           // world to camera (+Z forward)
  Matrix4x4 projection;                     // camera to clip
  Vector3 position, forward, right, up;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color background;
  const Material* sky = nullptr;  // drawn where nothing else is, for Skybox clears
  bool fog = true;

  std::vector<DrawItem> opaque;       // front to back within a queue
  std::vector<DrawItem> transparent;  // see blended for the order
  std::vector<DynamicVertex> vertices;
  std::vector<DynamicBatch> batches;
  std::vector<BlendedDraw> blended;    // transparent items and batches, back to front
  std::vector<const Renderer*> drawn;  // every renderer that submitted, in submission order

  // Submission helpers for renderers.
  void AddMesh(const Mesh* mesh, const Material* material, const Matrix4x4& model, const Renderer* r);
  // Starts a run of camera-facing triangles; quads and triangles added next belong to it.
  void BeginBatch(const Material* material, float distance, const Renderer* r);
  // a-b-c-d clockwise seen from the front; uvs (0,0) (0,1) (1,1) (1,0).
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& ca,
               const Color& cb, const Color& cc, const Color& cd);
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color) {
    AddQuad(a, b, c, d, color, color, color, color);
  }
  float DistanceTo(const Vector3& p) const { return Vector3::Dot(p - position, forward); }
  void Clear();
};

// Light and atmosphere shared by every pass of a frame.
struct LightingState {
  Vector3 lightDirection = Vector3(0, -1, 0);  // the way the light travels, unit
  Color lightColor = Color::black;             // colour times intensity
  Color ambientSky;
  Color ambientGround;
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor;
  float fogStart = 0.0f, fogEnd = 1.0f, fogDensity = 0.0f;
  float time = 0.0f;  // seconds, for animated patterns
};

struct FrameRecord {
  int width = 1, height = 1;  // pixels
  LightingState lighting;
  std::vector<CameraPass> passes;  // in draw order
};

// The sky dome drawn behind Skybox passes: rings from the zenith to the nadir, segments around.
constexpr int kSkyDomeRings = 24;
constexpr int kSkyDomeSegments = 48;

// The draw calls and triangles of a frame drawn one call per item, batch and sky.
struct RenderStats;
RenderStats CountOneCallPerItem(const FrameRecord& frame);

}  // namespace sl
