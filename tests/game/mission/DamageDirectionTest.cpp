// The damage-direction markers: one per shooter, placed and turned towards it, fading out.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/DamageDirectionIndicator.h"
#include "tests/game/mission/MissionEndFixture.h"

namespace sl::game {
namespace {

class DamageDirectionTest : public test::MissionEndFixture {
 protected:
  DamageDirectionTest() {
    canvas = GameObject::Create("HurtCanvas");
    canvas->AddComponent<Canvas>();
    view = GameObject::Create("MainCamera");
    indicator = GameObject::Create("Player")->AddComponent<DamageDirectionIndicator>();
    indicator->Setup(canvas->transform(), MakeTemplate(R"({"name": "Hurt", "components": [
        {"type": "RectTransform"}, {"type": "Image"}]})"), 0.8f, view->transform());
  }

  GameObject* Shooter(const Vector3& at) {
    GameObject* go = GameObject::Create("Shooter");
    go->transform()->SetPosition(at);
    return go;
  }
  void Hit(GameObject* shooter) { indicator->DrawHurtUI(shooter->transform(), shooter->GetHashCode()); }
  Vector2 Offset(GameObject* shooter) {
    return indicator->MarkerOf(shooter->GetHashCode())->GetComponent<RectTransform>()->anchoredPosition;
  }

  GameObject* canvas = nullptr;
  GameObject* view = nullptr;
  DamageDirectionIndicator* indicator = nullptr;
};

TEST_F(DamageDirectionTest, MarkerSitsTowardsTheShooterAroundTheScreenCentre) {
  const float r = indicator->radius;
  struct Case {
    Vector3 shooter;
    float viewYaw;     // degrees the view is turned to the right
    float angle;       // expected horizontal angle, right positive
    Vector2 offset;    // expected place from the screen centre
  };
  for (Case c : {Case{{0, 0, 20}, 0, 0, {0, r}}, Case{{20, 0, 0}, 0, 90, {r, 0}},
                 Case{{-20, 5, 0}, 0, -90, {-r, 0}}, Case{{0, -3, -20}, 0, 180, {0, -r}},
                 Case{{10, 0, 10}, 0, 45, {r * 0.7071f, r * 0.7071f}},
                 Case{{0, 30, 20}, 90, -90, {-r, 0}}}) {  // turned right, the shooter ahead is now left
    SCOPED_TRACE(c.angle);
    view->transform()->SetRotation(Quaternion::Euler(0, c.viewYaw, 0));
    GameObject* shooter = Shooter(c.shooter);
    Hit(shooter);
    EXPECT_NEAR(DamageDirectionIndicator::ScreenAngle(*view->transform(), c.shooter), c.angle, 0.01f);
    Vector2 at = Offset(shooter);
    EXPECT_NEAR(at.x, c.offset.x, 0.5f);
    EXPECT_NEAR(at.y, c.offset.y, 0.5f);
    // Turned clockwise on screen by the angle: its up points outwards.
    Vector3 up = indicator->MarkerOf(shooter->GetHashCode())->transform()->localRotation() * Vector3::up;
    EXPECT_NEAR(up.x, c.offset.x / r, 1e-3f);
    EXPECT_NEAR(up.y, c.offset.y / r, 1e-3f);
  }
}

TEST_F(DamageDirectionTest, OneMarkerPerShooterFollowsItAndFades) {
  GameObject* a = Shooter({0, 0, 20});
  GameObject* b = Shooter({20, 0, 0});
  Hit(a);
  Hit(b);
  Hit(a);
  EXPECT_EQ(canvas->transform()->childCount(), 2);
  EXPECT_NE(indicator->MarkerOf(a->GetHashCode()), indicator->MarkerOf(b->GetHashCode()));

  app->RunFor(0.5f);
  EXPECT_NEAR(indicator->AlphaOf(a->GetHashCode()), 0.6f, 0.02f);
  Image* img = indicator->MarkerOf(a->GetHashCode())->GetComponent<Image>();
  EXPECT_NEAR(img->color.a, 0.6f, 0.02f);
  // The shooter moves: its marker follows while it shows.
  a->transform()->SetPosition({-20, 0, 0});
  Hit(b);  // refreshed to full, a keeps fading
  app->Frame();
  EXPECT_LT(Offset(a).x, 0.0f);
  EXPECT_NEAR(indicator->AlphaOf(b->GetHashCode()), 1.0f, 0.02f);

  app->RunFor(0.8f);  // a has faded out, b has not
  EXPECT_FALSE(indicator->MarkerOf(a->GetHashCode())->activeSelf());
  EXPECT_TRUE(indicator->MarkerOf(b->GetHashCode())->activeSelf());
  Hit(a);  // the same marker comes back
  EXPECT_TRUE(indicator->MarkerOf(a->GetHashCode())->activeSelf());
  EXPECT_EQ(canvas->transform()->childCount(), 2);
}

TEST_F(DamageDirectionTest, AGoneShooterKeepsItsLastPlace) {
  GameObject* a = Shooter({20, 0, 0});
  const int id = a->GetHashCode();
  Hit(a);
  Object::Destroy(a);
  app->RunFrames(5);
  Vector2 at = indicator->MarkerOf(id)->GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_NEAR(at.x, indicator->radius, 0.5f);
}

}  // namespace
}  // namespace sl::game
