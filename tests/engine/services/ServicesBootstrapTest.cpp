/*
 * Checks what ServicesBootstrap::Install sets up in an Application: the configuration fetch at
 * start, options handed on to the ad networks and the device, and an error text when an option
 * can't be used. The fixture points the content path at the real bundled files and the data path
 * into a temporary folder before Install is called. The last test starts the built executable and
 * judges it by its exit code and output.
 */
#include "engine/services/ServicesBootstrap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "TempDir.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/services/Device.h"
#include "engine/services/FallbackAdNetwork.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "engine/services/RemoteConfig.h"

namespace sl {
namespace {

class ServicesBootstrapTest : public ::testing::Test {
 protected:
  ServicesBootstrapTest() {
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    Paths::SetDataDir(dir.Path("data"));
  }
  test::TempDir dir;
};

TEST_F(ServicesBootstrapTest, BundledDocumentIsFetchedAtStart) {
  // Created before the Application, so it is already capturing while Install runs and goes away
  // after the app does.
  LogCapture log;
  Application app;
  std::string error;
  ASSERT_TRUE(ServicesBootstrap::Install(app, {}, &error)) << error;
  app.RunFrames(2);
  auto* rc = app.GetSubsystem<RemoteConfig>();
  EXPECT_EQ(rc->lastFetchStatus(), LastFetchStatus::Success);
  // The source is what proves the fetch, since a default could hold the same 16.1.
  EXPECT_EQ(rc->GetValue("add_time_m3").source(), ValueSource::Remote);
  EXPECT_DOUBLE_EQ(rc->GetDouble("add_time_m3"), 16.1);
  EXPECT_EQ(rc->GetLong("ads_period"), 4);
  EXPECT_TRUE(log.Contains("Remote configuration: 9 values ready"));
}

TEST_F(ServicesBootstrapTest, MissingDocumentIsLoggedAndPlayGoesOn) {
  LogCapture log;
  Application app;
  ServicesOptions options;
  options.remoteConfigUrl = "file:///nonexistent.json";
  std::string error;
  ASSERT_TRUE(ServicesBootstrap::Install(app, options, &error)) << error;
  app.RunFrames(3);
  auto* rc = app.GetSubsystem<RemoteConfig>();
  EXPECT_EQ(rc->lastFetchFailureReason(), FetchFailureReason::Error);
  EXPECT_EQ(rc->GetValue("ads_period").source(), ValueSource::Default);
  EXPECT_TRUE(log.Contains("fetch failed: file:///nonexistent.json", LogType::Warning));
  // All three frames were counted, so the failed fetch didn't stop the loop.
  EXPECT_EQ(Time::frameCount, 3);
}

TEST_F(ServicesBootstrapTest, OptionsReachTheServices) {
  Application app;
  ServicesOptions options;
  // Each section names a single key, so a partial file has to be accepted.
  options.adsFile = dir.Write("ads.json", R"({"primary": {"fillRate": 0.3}, "fallback": {"gameId": "g-2"}})");
  options.language = "tr_TR";
  options.analyticsFile = dir.Path("a.jsonl");
  // Leaves the fetch out, so the test depends on nothing but the options above.
  options.fetchRemoteConfig = false;
  std::string error;
  ASSERT_TRUE(ServicesBootstrap::Install(app, options, &error)) << error;
  EXPECT_FLOAT_EQ(PrimaryAdNetwork::Get().settings().fillRate, 0.3f);
  EXPECT_EQ(FallbackAdNetwork::Get().settings().gameId, "g-2");
  // The locale code is mapped to a language name; the case table below shows that an unknown name
  // is refused.
  EXPECT_EQ(Device::Get().systemLanguage(), "Turkish");
}

TEST_F(ServicesBootstrapTest, UnusableOptionsAreRefused) {
  struct Case {
    std::string adsFile;
    std::string language;
    const char* errorPart;
  };
  const Case cases[] = {
      {dir.Path("none.json"), "", "none.json"},
      {dir.Write("bad.json", R"({"primary": {"fillRate": 2}})"), "", "primary.fillRate"},
      {"", "Klingon", "unknown language \"Klingon\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorPart);
    // A new Application for each row, so nothing from a refused Install carries over to the next.
    Application app;
    ServicesOptions options;
    options.adsFile = c.adsFile;
    options.language = c.language;
    options.fetchRemoteConfig = false;
    std::string error;
    EXPECT_FALSE(ServicesBootstrap::Install(app, options, &error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

TEST_F(ServicesBootstrapTest, ExecutableRunsOnWithoutItsRemoteDocument) {
  // popen reads standard output only, so 2>&1 is needed to catch messages written to the error
  // stream.
  std::string cmd = std::string(SCOPELINE_EXE) + " --headless --max-seconds 3 --data-dir " + dir.Path("data") +
                    " --remote-config file:///nonexistent.json --summary 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // Called after the output was read to its end, so the child can't block on a full pipe. The
  // result is a wait status, which has to pass WIFEXITED before the exit code means anything.
  int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  // The start-up scene's fetch fails and play goes on.
  EXPECT_NE(out.find("Fetch encountered an error."), std::string::npos) << out;
  EXPECT_NE(out.find("Fetch failed for unknown reason"), std::string::npos) << out;
  // 3 seconds at 60 frames a second make 180 frames: the run lasted its full time.
  EXPECT_NE(out.find("\"frames\":180"), std::string::npos) << out;
}

}  // namespace
}  // namespace sl
