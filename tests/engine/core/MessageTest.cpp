/*
 * Checks that a message sent by method name reaches the right components in the right order, with
 * its argument converted, and that a missing receiver is logged only when one is required.
 * Recorder writes received messages to log, while LogCapture holds the engine's own output. Adding
 * a Recorder to an active object already logs callbacks, so tests clear log before sending.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "tests/engine/core/Recorder.h"

using namespace sl;
using test::Recorder;

namespace {

struct MessageTest : ::testing::Test {
  std::vector<std::string> log;
  Application app;
  LogCapture capture;
  MessageTest() { Recorder::log = &log; }
  ~MessageTest() override { Recorder::log = nullptr; }
};

TEST_F(MessageTest, UpwardsReachesAncestorsInOrder) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* leaf = GameObject::Create("Leaf", mid->transform());
  root->AddComponent<Recorder>()->label = "root";
  leaf->AddComponent<Recorder>()->label = "leaf";
  log.clear();
  leaf->SendMessageUpwards("Count", 3);
  // The sender's own object comes first, and Mid, which has no Recorder, does not stop the
  // message.
  EXPECT_EQ(log, (std::vector<std::string>{"leaf:Count 3", "root:Count 3"}));
}

TEST_F(MessageTest, EveryComponentWithTheMethodReceives) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>()->label = "one";
  go->AddComponent<Recorder>()->label = "two";
  log.clear();
  go->SendMessage("Ping");
  // Two components of one type both receive it, in the order they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"one:Ping", "two:Ping"}));
}

TEST_F(MessageTest, MissingRequiredReceiverLogsAnErrorAndGoesOn) {
  GameObject* go = GameObject::Create("A");
  go->SendMessage("ChangeRadius");
  EXPECT_TRUE(capture.Contains("SendMessage ChangeRadius has no receiver!", LogType::Error));
  // Without this the first error would still be there and the check for silence would fail.
  capture.Clear();
  go->SendMessage("ChangeRadius", {}, SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(MessageTest, InactiveObjectsReceiveNothing) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  go->SetActive(false);
  log.clear();
  go->SendMessage("Ping", {}, SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(log.empty());
}

TEST_F(MessageTest, ArgumentsConvertToTheParameterType) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  log.clear();
  go->SendMessage("Count", 2.9f);  // float to int truncates
  EXPECT_EQ(log, (std::vector<std::string>{"R:Count 2"}));
}

}  // namespace
