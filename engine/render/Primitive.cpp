/*
 * Builds the built-in shapes around the origin and wires them into drawable objects. Round shapes
 * are made as rings of points that Stitch joins and Flatten splits into flat faces; the others add
 * flat quads directly. BuildMesh makes a fresh mesh each time, while GetMesh keeps one per type
 * that its users share, so a change to that one shows everywhere.
 */
#include "engine/render/Primitive.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace sl {

namespace {

constexpr int kSegments = 12;  // around the Y axis
constexpr int kRings = 8;      // pole to pole

Vector3 Around(float angle, float radius, float y) {
  return {Mathf::Cos(angle) * radius, y, Mathf::Sin(angle) * radius};
}

// Quads between consecutive rows of a grid of rings (row i above row i + 1), then flattened.
void Stitch(Mesh& m, const std::vector<std::vector<Vector3>>& rows) {
  for (const auto& row : rows)
    for (const Vector3& p : row) m.vertices.push_back({p, Vector3::zero, {0, 0}});
  // Rows must hold kSegments + 1 points, and the mesh must start empty because the indices count
  // from zero.
  uint32_t n = static_cast<uint32_t>(kSegments + 1);
  for (uint32_t i = 0; i + 1 < rows.size(); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); ++j) {
      uint32_t top = i * n + j, bottom = (i + 1) * n + j;
      // bottom-left, top-left, top-right, bottom-right seen from outside.
      uint32_t a = bottom, b = top, c = top + 1, d = bottom + 1;
      m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
}

std::vector<Vector3> Ring(float polar, float radius, float yOffset) {
  std::vector<Vector3> row;
  for (int j = 0; j <= kSegments; ++j) {
    // The 13th point wraps to angle 0, so the seam closes on exactly the same position as the
    // first.
    float phi = 2.0f * Mathf::PI * static_cast<float>(j % kSegments) / kSegments;
    row.push_back(Around(phi, Mathf::Sin(polar) * radius, Mathf::Cos(polar) * radius + yOffset));
  }
  return row;
}

void BuildCube(Mesh& m) {
  const std::array<std::pair<Vector3, Vector3>, 6> faces = {{
      {Vector3::back, Vector3::up},
      {Vector3::forward, Vector3::up},
      {Vector3::left, Vector3::up},
      {Vector3::right, Vector3::up},
      {Vector3::up, Vector3::forward},
      {Vector3::down, Vector3::back},
  }};
  for (auto [n, v] : faces) {
    // For the back face, n = (0, 0, -1) and v = (0, 1, 0) give u = (1, 0, 0), so the first corner
    // is (-0.5, -0.5, -0.5).
    Vector3 u = Vector3::Cross(n, v);  // right as seen from outside
    Vector3 c = n * 0.5f;
    u *= 0.5f;
    v *= 0.5f;
    m.AddQuad(c - u - v, c - u + v, c + u + v, c + u - v);
  }
}

void BuildSphere(Mesh& m) {
  std::vector<std::vector<Vector3>> rows;
  // At the top pole the ring shrinks to a point; Flatten drops the triangles that collapse there.
  for (int i = 0; i <= kRings; ++i) rows.push_back(Ring(Mathf::PI * i / kRings, 0.5f, 0.0f));
  Stitch(m, rows);
  m.Flatten();
}

void BuildCapsule(Mesh& m) {
  std::vector<std::vector<Vector3>> rows;
  for (int i = 0; i <= kRings / 2; ++i) rows.push_back(Ring(Mathf::PI * i / kRings, 0.5f, 0.5f));
  // The equator ring is repeated lower down, so stitching the two makes the straight wall from y =
  // 0.5 to -0.5 and a total height of 2.
  for (int i = kRings / 2; i <= kRings; ++i) rows.push_back(Ring(Mathf::PI * i / kRings, 0.5f, -0.5f));
  Stitch(m, rows);
  m.Flatten();
}

void BuildCylinder(Mesh& m) {
  Stitch(m, {Ring(Mathf::PI * 0.5f, 0.5f, 1.0f), Ring(Mathf::PI * 0.5f, 0.5f, -1.0f)});
  m.Flatten();
  for (int j = 0; j < kSegments; ++j) {
    float a0 = 2.0f * Mathf::PI * j / kSegments, a1 = 2.0f * Mathf::PI * (j + 1) / kSegments;
    // The two caps take the rim points in opposite order so that one faces up and the other down.
    m.AddTriangle({0, 1, 0}, Around(a1, 0.5f, 1.0f), Around(a0, 0.5f, 1.0f));
    m.AddTriangle({0, -1, 0}, Around(a0, 0.5f, -1.0f), Around(a1, 0.5f, -1.0f));
  }
}

void BuildPlane(Mesh& m) {
  constexpr int kCells = 10;
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      float x0 = -5.0f + i, x1 = x0 + 1.0f, z0 = -5.0f + j, z1 = z0 + 1.0f;
      size_t base = m.vertices.size();
      m.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0});
      for (size_t k = base; k < m.vertices.size(); ++k) {
        Vector3 p = m.vertices[k].position;
        // AddQuad gave the cell its own 0..1 uvs; these span the whole plane, so x = -2 maps to
        // (-2 + 5) / 10 = 0.3.
        m.vertices[k].uv = {(p.x + 5.0f) / 10.0f, (p.z + 5.0f) / 10.0f};
      }
    }
}

void BuildQuad(Mesh& m) { m.AddQuad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}); }

const char* NameOf(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    case PrimitiveType::None: break;
  }
  return "";
}

}  // namespace

std::shared_ptr<Mesh> Primitive::BuildMesh(PrimitiveType type) {
  if (type == PrimitiveType::None) return nullptr;
  auto m = std::make_shared<Mesh>(NameOf(type));
  switch (type) {
    case PrimitiveType::Cube: BuildCube(*m); break;
    case PrimitiveType::Sphere: BuildSphere(*m); break;
    case PrimitiveType::Capsule: BuildCapsule(*m); break;
    case PrimitiveType::Cylinder: BuildCylinder(*m); break;
    case PrimitiveType::Plane: BuildPlane(*m); break;
    case PrimitiveType::Quad: BuildQuad(*m); break;
    case PrimitiveType::None: break;
  }
  // Needed because AddQuad and AddTriangle leave the bounds stale, including for caps added after
  // Flatten.
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Primitive::GetMesh(PrimitiveType type) {
  // Slots are indexed by the enum value, so a new shape needs a larger array.
  static std::array<std::shared_ptr<Mesh>, 7> cache;
  auto& slot = cache[static_cast<size_t>(type)];
  if (!slot) slot = BuildMesh(type);
  return slot;
}

GameObject* Primitive::Create(PrimitiveType type, const std::string& name, Transform* parent, const Color& color) {
  GameObject* go = GameObject::Create(name.empty() ? NameOf(type) : name, parent);
  go->AddComponent<MeshFilter>()->SetPrimitive(type);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Lit(color));
  return go;
}

}  // namespace sl
