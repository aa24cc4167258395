#include "engine/render/DrawList.h"

#include "engine/render/Material.h"

namespace sl {

void CameraPass::AddMesh(const Mesh* mesh, const Material* material, const Matrix4x4& model, const Renderer* r) {
  DrawItem item;
  item.mesh = mesh;
  item.material = material;
  item.model = model;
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
  blended.push_back({material ? material->queue() : 3000, distance, true, static_cast<int>(batches.size())});
  batches.push_back(b);
}

void CameraPass::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& ca,
                         const Color& cb, const Color& cc, const Color& cd) {
  if (batches.empty()) return;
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

}  // namespace sl
