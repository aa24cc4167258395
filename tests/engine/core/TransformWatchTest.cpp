// Watched transforms: which changes reach a watcher's list, and the world poses and versions
// that a move under an unread transform leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TransformWatch.h"

using namespace sl;

namespace {

// Root > Arm > Hand, and a Sibling of Arm; Hand and Sibling are watched.
struct WatchTest : ::testing::Test {
  Application app;
  TransformWatch watch;
  Transform* root = GameObject::Create("Root")->transform();
  Transform* arm = GameObject::Create("Arm", root)->transform();
  Transform* hand = GameObject::Create("Hand", arm)->transform();
  Transform* sibling = GameObject::Create("Sibling", root)->transform();
  int handTag = 1, siblingTag = 2;

  WatchTest() {
    arm->SetLocalPosition({0, 1, 0});
    hand->SetLocalPosition({0, 0.5f, 0});
    watch.Watch(hand, &handTag);
    watch.Watch(sibling, &siblingTag);
  }

  std::vector<std::string> Taken() {
    std::vector<Transform*> out;
    watch.Take(out);
    std::vector<std::string> names;
    for (Transform* t : out) names.push_back(t->gameObject()->name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(WatchTest, WhatReachesTheList) {
  struct Case {
    const char* what;
    std::function<void(WatchTest&)> change;
    Names listed;
  };
  const Case cases[] = {
      {"nothing moved", [](WatchTest&) {}, {}},
      {"its own move", [](WatchTest& t) { t.hand->SetLocalPosition({1, 0, 0}); }, {"Hand"}},
      {"moved twice, listed once", [](WatchTest& t) {
         t.hand->SetLocalPosition({1, 0, 0});
         t.hand->SetLocalRotation(Quaternion::Euler(0, 30, 0));
       }, {"Hand"}},
      {"an ancestor's move reaches every watched descendant", [](WatchTest& t) { t.root->SetPosition({0, 0, 5}); },
       {"Hand", "Sibling"}},
      {"a move beside it does not", [](WatchTest& t) { t.sibling->SetLocalScale({2, 2, 2}); }, {"Sibling"}},
      {"a new parent", [](WatchTest& t) { t.hand->SetParent(t.sibling); }, {"Hand"}},
      {"a layer change is not a move", [](WatchTest& t) { t.hand->gameObject()->SetLayer(5); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Taken();
    c.change(*this);
    EXPECT_EQ(Taken(), c.listed);
    EXPECT_TRUE(watch.empty());
  }
}

TEST_F(WatchTest, AMoveUnderAnUnreadTransformStillTellsAndLeavesTheLatestPose) {
  Taken();
  // Two moves of the parent before anyone reads the hand: the second must not be lost.
  root->SetPosition({0, 0, 1});
  const unsigned seen = hand->version();  // looked at between the two moves
  root->SetPosition({0, 0, 2});
  EXPECT_GT(hand->version(), seen);
  EXPECT_EQ(Taken(), (Names{"Hand", "Sibling"}));
  EXPECT_NEAR(hand->position().z, 2.0f, 1e-6f);
  // Taken, then its ancestors move twice with nothing read in between: listed again, pose current.
  arm->SetLocalPosition({0, 2, 0});
  root->SetPosition({0, 0, 3});
  EXPECT_EQ(Taken(), (Names{"Hand", "Sibling"}));
  EXPECT_NEAR(hand->position().y, 2.5f, 1e-6f);
  EXPECT_NEAR(hand->position().z, 3.0f, 1e-6f);
}

TEST_F(WatchTest, DataComesBackAndUnwatchedOrDestroyedTransformsLeaveTheList) {
  EXPECT_EQ(watch.DataOf(hand), &handTag);
  EXPECT_EQ(watch.DataOf(arm), nullptr);
  Taken();
  root->SetPosition({1, 0, 0});
  watch.Unwatch(sibling);
  Object::DestroyImmediate(hand->gameObject());
  EXPECT_EQ(Taken(), Names{}) << "no entry is left for a transform that is gone or no longer watched";
  root->SetPosition({2, 0, 0});
  EXPECT_EQ(Taken(), Names{});
}

TEST_F(WatchTest, EachWatcherHearsItsOwnKindOfChange) {
  TransformWatch layers(TransformChange::Layer);
  TransformWatch other;
  int tag = 0;
  layers.Watch(hand, &tag);
  other.Watch(hand, &tag);
  Taken();
  hand->gameObject()->SetLayer(7);
  hand->gameObject()->SetLayer(7);  // no change
  root->SetPosition({0, 3, 0});
  std::vector<Transform*> out;
  layers.Take(out);
  EXPECT_EQ(out, std::vector<Transform*>{hand});
  other.Take(out);
  EXPECT_EQ(out, std::vector<Transform*>{hand});
  EXPECT_EQ(Taken(), (Names{"Hand", "Sibling"}));
}

TEST_F(WatchTest, ANewHolderOfAChannelGetsNothingFromTheLastOne) {
  auto first = std::make_unique<TransformWatch>();
  int tag = 0;
  first->Watch(arm, &tag);
  root->SetPosition({0, 0, 4});
  first.reset();  // leaves a queued entry and a mark on the arm behind
  TransformWatch second;
  arm->SetLocalPosition({0, 3, 0});
  std::vector<Transform*> out;
  second.Take(out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(second.DataOf(arm), nullptr);
}

}  // namespace
