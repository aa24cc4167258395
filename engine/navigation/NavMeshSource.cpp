/*
 * Turns a box or triangle mesh placed in the level into the record a navigation build reads. The
 * pose is folded in on each ToBuildSource call, so a moved object gives a different record.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/core/GameObject.h"

namespace sl {

void NavMeshSource::Reflect(TypeBuilder<NavMeshSource>& t) {
  t.Enum("shape", &NavMeshSource::shape,
         {{"Box", NavMeshBuildSourceShape::Box}, {"Mesh", NavMeshBuildSourceShape::Mesh}});
  t.Field("center", &NavMeshSource::center);
  t.Field("size", &NavMeshSource::size);
  t.Field("area", &NavMeshSource::area);
  t.Field("vertices", &NavMeshSource::vertices);
  t.Field("indices", &NavMeshSource::indices);
}

void NavMeshSource::SetMesh(std::vector<Vector3> points, std::vector<int> triangles) {
  shape = NavMeshBuildSourceShape::Mesh;
  vertices = std::move(points);
  indices = std::move(triangles);
}

NavMeshBuildSource NavMeshSource::ToBuildSource() const {
  NavMeshBuildSource s;
  s.shape = shape;
  const Matrix4x4& world = transform()->localToWorldMatrix();
  if (shape == NavMeshBuildSourceShape::Box) {
    // The record has no centre of its own, so the offset goes into the matrix: an unrotated,
    // unscaled object at x = 5 with center.x = 1 puts the box at x = 6.
    s.transform = world * Matrix4x4::TRS(center, Quaternion::identity, Vector3::one);
    s.size = size;
  } else {
    s.transform = world;
    s.vertices = vertices;
    s.indices = indices;
  }
  s.area = area;
  s.owner = gameObject();
  return s;
}

}  // namespace sl
