/*
 * Exercises fetching, activating and reading remote settings, from files and over HTTP from a
 * loopback server. A fetch runs on a worker and ends in a Task; what it brought reaches the
 * getters only after Activate, and defaults answer for the keys it lacks. The fixture injects a
 * clock, so throttling and cache windows pass by adding seconds to a counter, and it drains the
 * main-thread dispatcher by hand. The later tests run the same service inside an Application,
 * check the bundled defaults, and convert single values between kinds.
 */
#include "engine/services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LoopbackServer.h"
#include "TempDir.h"
#include "engine/core/Application.h"
#include "engine/services/MainThreadDispatcher.h"

namespace sl {
namespace {

using namespace std::chrono_literals;
using V = RemoteConfigValue;

// Has values of all four kinds. It leaves out add_time_m3 and adds "extra", which has no default,
// so both sides of the merge with the defaults can be checked.
const char* kDocument = R"({"ads_period": 7, "fast_shot": false, "turkce_metin": "Merhaba",
                            "gun_shot_error_rate": 0.05, "extra": 3})";

class RemoteConfigTest : public ::testing::Test {
 protected:
  // rc holds a pointer to the dispatcher, which is declared before it and therefore destroyed
  // after it.
  RemoteConfigTest() : rc(&dispatcher) {
    rc.SetDefaults({{"ads_period", V::Int(4)},
                    {"fast_shot", V::Bool(true)},
                    {"turkce_metin", V::String("Salamlar")},
                    {"gun_shot_error_rate", V::Double(0.01)},
                    {"add_time_m3", V::Double(16.1)}});
    // now is atomic, so the clock can be read on another thread while a test moves it.
    rc.SetClock([this] { return RemoteConfig::Clock::time_point(std::chrono::seconds(now.load())); });
  }

  // Fetches from the address and waits for the worker.
  Task Fetch(const std::string& address) {
    rc.SetAddress(address);
    // A cache age of zero asks for a real fetch every time, which the throttling test depends on.
    Task t = rc.FetchAsync(0s);
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(t.Wait(10s));
    return t;
  }

  test::TempDir dir;
  MainThreadDispatcher dispatcher;
  RemoteConfig rc;
  std::atomic<long long> now{1'700'000'000};
};

TEST_F(RemoteConfigTest, FileFetchActivatesOverDefaults) {
  EXPECT_EQ(rc.lastFetchStatus(), LastFetchStatus::Pending);
  Task t = Fetch("file://" + dir.Write("rc.json", kDocument));
  ASSERT_TRUE(t.isCompletedSuccessfully()) << t.error();
  EXPECT_EQ(rc.lastFetchStatus(), LastFetchStatus::Success);
  EXPECT_EQ(rc.lastFetchFailureReason(), FetchFailureReason::None);
  EXPECT_EQ(rc.lastFetchTime(), RemoteConfig::Clock::time_point(std::chrono::seconds(1'700'000'000)));

  // Fetched values wait for activation.
  EXPECT_EQ(rc.GetLong("ads_period"), 4);
  EXPECT_EQ(rc.GetValue("ads_period").source(), ValueSource::Default);
  EXPECT_TRUE(rc.Activate());
  // The second call finds nothing new to put in use and returns false.
  EXPECT_FALSE(rc.Activate());

  EXPECT_EQ(rc.GetLong("ads_period"), 7);
  EXPECT_FALSE(rc.GetBoolean("fast_shot"));
  EXPECT_EQ(rc.GetString("turkce_metin"), "Merhaba");
  EXPECT_DOUBLE_EQ(rc.GetDouble("gun_shot_error_rate"), 0.05);
  EXPECT_EQ(rc.GetValue("gun_shot_error_rate").source(), ValueSource::Remote);
  // Keys the document leaves out keep their defaults; unknown keys read the static values.
  EXPECT_DOUBLE_EQ(rc.GetDouble("add_time_m3"), 16.1);
  EXPECT_EQ(rc.GetValue("add_time_m3").source(), ValueSource::Default);
  // A fetched key needs no default to be readable.
  EXPECT_EQ(rc.GetLong("extra"), 3);
  EXPECT_EQ(rc.GetValue("missing").source(), ValueSource::Static);
  EXPECT_EQ(rc.GetString("missing"), "");
  EXPECT_EQ(rc.GetDouble("missing"), 0.0);
}

TEST_F(RemoteConfigTest, PlainPathReadsAsFile) {
  std::string path = dir.Write("rc.json", kDocument);
  ASSERT_TRUE(Fetch(path).isCompletedSuccessfully());
  rc.Activate();
  EXPECT_EQ(rc.GetLong("ads_period"), 7);
}

TEST_F(RemoteConfigTest, HttpFetchFromLoopbackServer) {
  test::LoopbackServer server(200, kDocument);
  Task t = Fetch(server.Url("/config.json"));
  ASSERT_TRUE(t.isCompletedSuccessfully()) << t.error();
  // One fetch makes one request, with no retry or probe beside it.
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0], "GET /config.json HTTP/1.1");
  rc.Activate();
  EXPECT_EQ(rc.GetString("turkce_metin"), "Merhaba");
}

// Every failure leaves the values in use as the last activated fetch set them.
TEST_F(RemoteConfigTest, FailuresAreErrorsAndKeepValues) {
  // Good values are activated first, so a failing fetch that changed something would show up in
  // the getters below.
  ASSERT_TRUE(Fetch(dir.Write("good.json", kDocument)).isCompletedSuccessfully());
  rc.Activate();
  test::LoopbackServer notFound(404, "{}");
  test::LoopbackServer badBody(200, "{\"ads_period\": ");

  struct Case {
    const char* what;
    std::string address;
    const char* errorPart;
  };
  // Kinds are checked against the defaults, as in "expected bool" for fast_shot. The document in
  // that row also carries a valid ads_period of 9, yet the test still reads 7, so one bad key
  // rejects the whole document. An integer too large for 64 bits is taken as a double and then
  // fails as the wrong kind, and 1e400 lies above the largest double, about 1.8e308. Arrays are
  // refused even for a key without a default.
  const Case cases[] = {
      {"malformed JSON", "file://" + dir.Write("a.json", R"({"ads_period": 9,})"), "malformed JSON"},
      {"not an object", "file://" + dir.Write("b.json", "[1, 2]"), "not a JSON object"},
      {"empty file", "file://" + dir.Write("c.json", ""), "malformed JSON"},
      {"missing file", "file://" + dir.Path("none.json"), "none.json"},
      {"text for a bool", "file://" + dir.Write("d.json", R"({"ads_period": 9, "fast_shot": "yes"})"),
       "\"fast_shot\" is string, expected bool"},
      {"fraction for an int", "file://" + dir.Write("e.json", R"({"ads_period": 4.5})"), "\"ads_period\""},
      {"number for a text", "file://" + dir.Write("f.json", R"({"turkce_metin": 1})"), "\"turkce_metin\""},
      {"array value", "file://" + dir.Write("g.json", R"({"new_key": [1]})"), "\"new_key\" is array"},
      {"null value", "file://" + dir.Write("h.json", R"({"ads_period": null})"), "\"ads_period\" is null"},
      {"number beyond a double", "file://" + dir.Write("i.json", R"({"gun_shot_error_rate": 1e400})"),
       "a number beyond the range of a double"},
      {"integer beyond 64 bits", "file://" + dir.Write("j.json", R"({"ads_period": 99999999999999999999})"),
       "\"ads_period\" is double, expected int"},
      {"http 404", notFound.Url("/x.json"), "404"},
      {"truncated http body", badBody.Url("/x.json"), "malformed JSON"},
      {"nothing listening", "http://127.0.0.1:" + std::to_string(test::LoopbackServer::ClosedPort()) + "/x", ""},
      {"other scheme", "ftp://127.0.0.1/x.json", "unsupported address scheme \"ftp\""},
      {"no address", "", "no address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    now += 61;  // past the throttling window
    Task t = Fetch(c.address);
    EXPECT_TRUE(t.isFaulted());
    EXPECT_NE(t.error().find(c.errorPart), std::string::npos) << t.error();
    EXPECT_EQ(rc.lastFetchStatus(), LastFetchStatus::Failure);
    EXPECT_EQ(rc.lastFetchFailureReason(), FetchFailureReason::Error);
    // A failed fetch leaves nothing behind to activate.
    EXPECT_FALSE(rc.Activate());
    EXPECT_EQ(rc.GetLong("ads_period"), 7);
    EXPECT_FALSE(rc.GetBoolean("fast_shot"));
    EXPECT_EQ(rc.GetString("turkce_metin"), "Merhaba");
  }
  // The 16 cases moved the clock on by 976 seconds, but the time reported is still that of the one
  // successful fetch.
  EXPECT_EQ(rc.lastFetchTime(), RemoteConfig::Clock::time_point(std::chrono::seconds(1'700'000'000)));
}

TEST_F(RemoteConfigTest, SixthFetchWithinAMinuteIsThrottled) {
  std::string path = dir.Write("rc.json", kDocument);
  const long long start = now;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Fetch(path).isCompletedSuccessfully()) << i;
    now += 10;
  }
  // The five earlier fetches happened at 0, 10, 20, 30 and 40 seconds, which fills the window.
  Task throttled = Fetch(path);  // 50 s after the first
  EXPECT_TRUE(throttled.isFaulted());
  EXPECT_EQ(rc.lastFetchStatus(), LastFetchStatus::Failure);
  EXPECT_EQ(rc.lastFetchFailureReason(), FetchFailureReason::Throttled);
  // The limit ends when the oldest fetch is 60 seconds old, not 60 seconds after the refusal.
  EXPECT_EQ(rc.throttledEndTime(), RemoteConfig::Clock::time_point(std::chrono::seconds(start + 60)));

  now = start + 60;  // the first fetch leaves the window
  // The window now holds the fetches at 10, 20, 30 and 40, so this one is the fifth and passes.
  // Had the refused attempt at 50 counted as well, it would fail.
  EXPECT_TRUE(Fetch(path).isCompletedSuccessfully());
  EXPECT_TRUE(Fetch(path).isFaulted());  // the second one is still in it
}

TEST_F(RemoteConfigTest, FreshFetchAnswersFromCache) {
  std::string path = dir.Write("rc.json", kDocument);
  ASSERT_TRUE(Fetch(path).isCompletedSuccessfully());
  // With the file gone a real read can only fail, so a success below must come from the cache.
  std::filesystem::remove(path);
  now += 30;
  rc.SetAddress(path);
  Task cached = rc.FetchAsync(std::chrono::minutes(1));
  // Checked without waiting, so a cached answer has to be complete when FetchAsync returns.
  EXPECT_TRUE(cached.isCompletedSuccessfully());
  now += 31;
  // 61 seconds have passed since the fetch, beyond the allowed minute, so the missing file is
  // really tried. Wait returns true for a task that finished with a failure too.
  EXPECT_TRUE(rc.FetchAsync(std::chrono::minutes(1)).Wait(10s));
  EXPECT_EQ(rc.lastFetchFailureReason(), FetchFailureReason::Error);
}

TEST_F(RemoteConfigTest, ContinuationRunsOnMainThreadAtNextDrain) {
  rc.SetAddress(dir.Write("rc.json", kDocument));
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::vector<LastFetchStatus> seen;
  Task t = rc.FetchAsync(0s);
  t.ContinueWithOnMainThread([&](const Task& done) {
    ranOn.push_back(std::this_thread::get_id());
    seen.push_back(rc.lastFetchStatus());
    EXPECT_TRUE(done.isCompletedSuccessfully());
  });
  ASSERT_TRUE(t.Wait(10s));
  // Waits for the worker as well as the task, so the number of queued continuations is settled
  // before the drain counts them.
  ASSERT_TRUE(rc.WaitIdle(10s));
  EXPECT_TRUE(ranOn.empty());  // finished, but nothing runs before the drain
  EXPECT_EQ(dispatcher.Drain(), 1u);
  ASSERT_EQ(ranOn.size(), 1u);
  EXPECT_EQ(ranOn[0], main);
  EXPECT_EQ(seen[0], LastFetchStatus::Success);

  // A continuation added to a finished task also waits for the drain.
  t.ContinueWithOnMainThread([&](const Task&) { ranOn.push_back(std::this_thread::get_id()); });
  EXPECT_EQ(ranOn.size(), 1u);
  dispatcher.Drain();
  EXPECT_EQ(ranOn.size(), 2u);
  // Each continuation runs once; another drain finds an empty queue.
  EXPECT_EQ(dispatcher.Drain(), 0u);
}

TEST_F(RemoteConfigTest, SilentServerTimesOut) {
  test::LoopbackServer silent(0, "");
  // Far below the 10 seconds that Fetch waits, so the task ends by the timeout and not by the
  // helper giving up.
  rc.SetTimeout(300ms);
  Task t = Fetch(silent.Url("/slow.json"));
  EXPECT_TRUE(t.isFaulted());
  EXPECT_EQ(rc.lastFetchFailureReason(), FetchFailureReason::Error);
}

TEST_F(RemoteConfigTest, CancelEndsAFetchInFlight) {
  test::LoopbackServer silent(0, "");
  rc.SetAddress(silent.Url("/slow.json"));
  Task slow = rc.FetchAsync(0s);
  Task queued = rc.FetchAsync(0s);
  // Gives the worker time to get into the first request, so that one task is in flight and the
  // other still waits behind it.
  std::this_thread::sleep_for(50ms);
  rc.Cancel();
  // Neither task is waited for, so Cancel must have ended both by the time it returns.
  EXPECT_TRUE(slow.isCanceled());
  EXPECT_TRUE(queued.isCanceled());
  // Later fetches run normally.
  now += 61;
  // After the 61 seconds added above, the two cancelled fetches lie outside the throttling window
  // whether or not they were counted.
  EXPECT_TRUE(Fetch("file://" + dir.Write("rc.json", kDocument)).isCompletedSuccessfully());
}

TEST(RemoteConfigApp, ContinuationRunsInTheFrameAfterTheFetch) {
  test::TempDir dir;
  Application app;
  auto* rc = app.GetOrCreateSubsystem<RemoteConfig>();
  rc->SetAddress(dir.Write("rc.json", kDocument));
  int ran = 0;
  // The Task is a temporary that is gone after this statement; the continuation has to run without
  // anyone keeping it.
  rc->FetchAsync(0s).ContinueWithOnMainThread([&](const Task& t) {
    EXPECT_TRUE(t.isCompletedSuccessfully());
    ++ran;
  });
  // However fast the worker is, the continuation waits for the end of the frame, so headless
  // runs are reproducible.
  ASSERT_TRUE(rc->WaitIdle(10s));
  app.Frame();
  // The fetch was finished before this frame began, yet the continuation needs the second one.
  EXPECT_EQ(ran, 0);
  app.Frame();
  EXPECT_EQ(ran, 1);
}

TEST(RemoteConfigApp, BundledDefaultsHoldEveryTunable) {
  RemoteConfig rc;
  std::string error;
  ASSERT_TRUE(rc.SetDefaultsFromFile(std::string(SCOPELINE_CONTENT_DIR) + "/remote_config.json", &error)) << error;
  // Nine keys: ads_period, fast_shot and turkce_metin, plus the six doubles in the loop below.
  EXPECT_EQ(rc.Keys().size(), 9u);
  // The kind matters as much as the value, because a fetched value of another kind than its
  // default is refused.
  EXPECT_EQ(rc.GetValue("ads_period").kind(), V::Kind::Int);
  EXPECT_EQ(rc.GetLong("ads_period"), 4);
  EXPECT_EQ(rc.GetValue("fast_shot").kind(), V::Kind::Bool);
  EXPECT_TRUE(rc.GetBoolean("fast_shot"));
  EXPECT_EQ(rc.GetString("turkce_metin"), "Salamlar");
  for (const char* k : {"gun_shot_error_rate", "alarm_time_m2", "dead_time_m7", "add_time_m6", "add_time_m5",
                        "add_time_m3"}) {
    EXPECT_EQ(rc.GetValue(k).kind(), V::Kind::Double) << k;
  }
  EXPECT_DOUBLE_EQ(rc.GetDouble("alarm_time_m2"), 5.1);
  EXPECT_DOUBLE_EQ(rc.GetDouble("dead_time_m7"), 6.1);
  EXPECT_DOUBLE_EQ(rc.GetDouble("add_time_m5"), 16.1);
}

TEST(RemoteConfigValueTest, TypedReadsConvert) {
  struct Case {
    V value;
    bool b;
    int64_t l;
    double d;
    std::string s;
  };
  // Doubles lose their fraction toward zero, so -2.9 reads as -2, and 1e300 is held at the largest
  // 64-bit integer. Text that parses as a number gives that number, and other text gives 0. As a
  // boolean, "True" counts as true despite its capital, whereas "42" is false although the integer
  // -12 is true.
  const Case cases[] = {
      {V(), false, 0, 0.0, ""},
      {V::Bool(true), true, 1, 1.0, "true"},
      {V::Int(-12), true, -12, -12.0, "-12"},
      {V::Double(16.1), true, 16, 16.1, "16.1"},
      {V::Double(-2.9), true, -2, -2.9, "-2.9"},
      {V::Double(1e300), true, INT64_MAX, 1e300, ""},
      {V::String("42"), false, 42, 42.0, "42"},
      {V::String("True"), true, 0, 0.0, "True"},
      {V::String("2.5"), false, 2, 2.5, "2.5"},
      {V::String("abc"), false, 0, 0.0, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.StringValue());
    EXPECT_EQ(c.value.BooleanValue(), c.b);
    EXPECT_EQ(c.value.LongValue(), c.l);
    EXPECT_DOUBLE_EQ(c.value.DoubleValue(), c.d);
    // Lets a row skip the text comparison, as the one for 1e300 does. A value of kind None is
    // compared in any case.
    if (!c.s.empty() || c.value.kind() == V::Kind::None) {
      EXPECT_EQ(c.value.StringValue(), c.s);
    }
  }
}

}  // namespace
}  // namespace sl
