#pragma once
// The built-in low-poly shapes. Sizes: cube 1, sphere diameter 1, capsule and cylinder 1 wide
// and 2 tall along Y, plane 10 x 10 in XZ facing up, quad 1 x 1 in XY facing -Z.

namespace sl {

enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

}  // namespace sl
