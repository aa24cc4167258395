#pragma once
// The agent and voxel settings one navigation mesh is built with.

namespace sl {

// How the walkable area of a tile is cut into regions before they become polygons. Monotone
// regions build fastest; watershed and layer regions give fewer polygons on open levels (about a
// tenth and a fifth fewer on the benchmark town) but build slower.
enum class NavMeshPartition { Watershed, Monotone, Layers };

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;   // clearance kept from walls [Limit: > 0] [Units: world]
  float agentHeight = 2.0f;   // headroom needed to stand [Limit: > 0] [Units: world]
  float agentClimb = 0.4f;    // highest step walked up or down [Limit: >= 0] [Units: world]
  float agentSlope = 45.0f;   // steepest walkable slope [Limit: 0..90] [Units: degrees]
  float cellSize = 0.3f;      // horizontal voxel size [Limit: > 0] [Units: world]
  float cellHeight = 0.2f;    // vertical voxel size [Limit: > 0] [Units: world]
  int tileSize = 64;          // tile edge [Limit: 16..1024] [Units: cells]
  NavMeshPartition partition = NavMeshPartition::Monotone;
  float minRegionArea = 2.0f; // smaller islands are dropped [Limit: >= 0] [Units: world squared]
  int threads = 0;            // tiles built in parallel; 0 picks from the hardware [Limit: >= 0]
};

}  // namespace sl
