#pragma once
// A small walled level for navigation tests: a 20 x 20 floor with its top at y = 0 and one
// wall across it, built by a surface.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

namespace sl::test {

struct NavLevel : ::testing::Test {
  Application app;
  GameObject* floor = nullptr;
  GameObject* wall = nullptr;
  NavMeshSurface* surface = nullptr;

  static GameObject* Box(const char* name, const Vector3& centre, const Vector3& size,
                         int area = NavMeshSource::kWalkable, float yaw = 0.0f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(centre);
    go->transform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    auto* src = go->AddComponent<NavMeshSource>();
    src->size = size;
    src->area = area;
    return go;
  }

  // The floor, and a wall at z = 2 from x = -8 to x = 4, so the short way round is at +x.
  void MakeLevel() {
    floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    wall = Box("Wall", {-2, 1, 2}, {12, 2, 0.5f});
    surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  }

  NavMeshAgent* Agent(const Vector3& at, float stoppingDistance = 0.0f) {
    GameObject* go = GameObject::Create("Agent");
    go->transform()->SetPosition(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->stoppingDistance = stoppingDistance;
    return a;
  }

  // True when the segment a-b crosses the wall's footprint (grown by margin).
  bool CrossesWall(const Vector3& a, const Vector3& b, float margin = 0.0f) const {
    Vector3 c = wall->transform()->position();
    float x0 = c.x - 6 - margin, x1 = c.x + 6 + margin, z0 = c.z - 0.25f - margin, z1 = c.z + 0.25f + margin;
    for (int i = 0; i <= 100; ++i) {
      Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / 100.0f);
      if (p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1) return true;
    }
    return false;
  }
};

}  // namespace sl::test
