/*
 * Checks the geometry of the built-in shapes: winding, flat normals, size, centring, sharing and
 * change tracking. A table of shapes feeds the geometry tests, which build a fresh mesh for each
 * entry and measure it. The later tests compare the shared meshes by address and edit a private
 * one. No application is needed, since only mesh data is touched.
 */
#include <gtest/gtest.h>

#include "engine/render/Primitive.h"

using namespace sl;

namespace {

// Closed shapes are tested against their own centre and leave faceNormal at zero; open ones have
// no inside, so they need the direction spelled out.
struct ShapeCase {
  PrimitiveType type;
  const char* name;
  Vector3 size;
  bool closed;
  Vector3 faceNormal;  // for open shapes: the one way every face looks
};

// Sizes are full extents, not half ones. A new entry must be centred on the origin, and a closed
// one must also be convex, or the inward-face check fails.
const ShapeCase kShapes[] = {
    {PrimitiveType::Cube, "cube", {1, 1, 1}, true, {}},
    {PrimitiveType::Sphere, "sphere", {1, 1, 1}, true, {}},
    {PrimitiveType::Capsule, "capsule", {1, 2, 1}, true, {}},
    {PrimitiveType::Cylinder, "cylinder", {1, 2, 1}, true, {}},
    {PrimitiveType::Plane, "plane", {10, 0, 10}, false, {0, 1, 0}},
    {PrimitiveType::Quad, "quad", {1, 1, 0}, false, {0, 0, -1}},
};

TEST(PrimitiveTest, FacesWindClockwiseFromOutsideWithFlatNormals) {
  // Front faces are culled by winding: a face wound the wrong way vanishes on screen.
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    auto mesh = Primitive::BuildMesh(c.type);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->triangleCount(), 0);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      const MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
      const MeshVertex& d = mesh->vertices[mesh->indices[i + 2]];
      Vector3 n = Vector3::Cross(b.position - a.position, d.position - a.position);
      // Asserted before normalizing, since a triangle without area has no direction to compare.
      ASSERT_GT(n.magnitude(), 1e-6f) << "degenerate triangle " << i / 3;
      n = n.normalized();
      Vector3 centroid = (a.position + b.position + d.position) / 3.0f;
      if (c.closed) {
        // With the shape centred on the origin, the centroid itself points outwards. On a cube's
        // top face it lies at y = 0.5, so an upward normal gives 0.5 and a flipped one -0.5.
        EXPECT_GT(Vector3::Dot(n, centroid), 0.0f) << "triangle " << i / 3 << " faces inwards";
      } else {
        EXPECT_GT(Vector3::Dot(n, c.faceNormal), 0.999f) << "triangle " << i / 3;
      }
      // Flat shading: every corner carries the face normal.
      for (const MeshVertex* v : {&a, &b, &d}) EXPECT_GT(Vector3::Dot(v->normal, n), 0.999f);
    }
  }
}

TEST(PrimitiveTest, SizesAndCentres) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    auto mesh = Primitive::BuildMesh(c.type);
    Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    EXPECT_LT(mesh->bounds().center.magnitude(), 1e-4f);
  }
}

TEST(PrimitiveTest, SharedMeshesAreBuiltOnce) {
  EXPECT_EQ(Primitive::GetMesh(PrimitiveType::Sphere), Primitive::GetMesh(PrimitiveType::Sphere));
  EXPECT_NE(Primitive::GetMesh(PrimitiveType::Sphere), Primitive::GetMesh(PrimitiveType::Capsule));
  // None is a valid argument and means no mesh, so callers must expect null.
  EXPECT_EQ(Primitive::GetMesh(PrimitiveType::None), nullptr);
}

TEST(PrimitiveTest, EditedMeshesRefreshBoundsAndVersion) {
  // BuildMesh returns a mesh of its own; editing one from GetMesh would change the shape for its
  // other users.
  auto mesh = Primitive::BuildMesh(PrimitiveType::Quad);
  unsigned before = mesh->version();
  for (MeshVertex& v : mesh->vertices) v.position = v.position * 4.0f + Vector3(0, 0, 2);
  // Has to follow direct vertex edits, as it refreshes the bounds and raises the version. The unit
  // quad grows to 4 wide, and its centre moves from 0 to z = 2.
  mesh->MarkChanged();
  EXPECT_GT(mesh->version(), before);
  EXPECT_NEAR(mesh->bounds().size().x, 4.0f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().center.z, 2.0f, 1e-5f);
}

}  // namespace
