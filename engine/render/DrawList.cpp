/*
 * Collects a camera's draws and counts what they cost. AddMesh files each item as opaque or
 * transparent, while BeginBatch and AddQuad build runs of world-space triangles in one shared
 * vertex array. Each transparent item and each batch also leaves a BlendedDraw that points back at
 * it by index, so the two kinds can be ordered together.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace sl {

void CameraPass::AddMesh(const Mesh* mesh, const Material* material, const Matrix4x4& model, const Renderer* r) {
  DrawItem item;
  item.mesh = mesh;
  item.material = material;
  item.model = model;
  // The fourth column holds the model's world origin, so depth is measured there and not at the
  // mesh's nearest point.
  item.distance = DistanceTo({model.at(0, 3), model.at(1, 3), model.at(2, 3)});
  item.renderer = r;
  if (material && material->transparent()) {
    blended.push_back({material->queue(), item.distance, false, static_cast<int>(transparent.size())});
    transparent.push_back(item);
  } else {
    opaque.push_back(item);
  }
}

void CameraPass::BeginBatch(const Material* material, float distance, const Renderer* r) {
  DynamicBatch b;
  b.material = material;
  b.firstVertex = static_cast<int>(vertices.size());
  b.distance = distance;
  b.renderer = r;
  // The index is taken before the push, so it names the batch added next.
  blended.push_back({material ? material->queue() : 3000, distance, true, static_cast<int>(batches.size())});
  batches.push_back(b);
}

void CameraPass::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& ca,
                         const Color& cb, const Color& cc, const Color& cd) {
  if (batches.empty()) return;
  // Splits the quad into a-b-c and a-c-d. They extend the last batch, whose vertices must stay
  // contiguous.
  vertices.push_back({a, {0, 0}, ca});
  vertices.push_back({b, {0, 1}, cb});
  vertices.push_back({c, {1, 1}, cc});
  vertices.push_back({a, {0, 0}, ca});
  vertices.push_back({c, {1, 1}, cc});
  vertices.push_back({d, {1, 0}, cd});
  batches.back().vertexCount += 6;
}

void CameraPass::Clear() {
  opaque.clear();
  transparent.clear();
  vertices.clear();
  batches.clear();
  blended.clear();
  drawn.clear();
}

RenderStats CountOneCallPerItem(const FrameRecord& frame) {
  // 2 * 24 * 48 = 2304 triangles.
  constexpr long long kSkyTriangles = 2LL * kSkyDomeRings * kSkyDomeSegments;
  RenderStats stats;
  stats.passes = static_cast<int>(frame.passes.size());
  for (const CameraPass& pass : frame.passes) {
    for (const auto* list : {&pass.opaque, &pass.transparent})
      for (const DrawItem& item : *list) {
        if (!item.mesh || item.mesh->indices.empty()) continue;
        ++stats.drawCalls;
        stats.triangles += item.mesh->triangleCount();
      }
    for (const DynamicBatch& b : pass.batches) {
      if (b.vertexCount <= 0) continue;
      ++stats.drawCalls;
      stats.triangles += b.vertexCount / 3;
    }
    if (pass.sky) {
      ++stats.drawCalls;
      stats.triangles += kSkyTriangles;
    }
  }
  return stats;
}

}  // namespace sl
