// Shared assets: one load per path whatever the number of users, cycles between assets, and
// the type a file must have.
#include "ContentFixture.h"

namespace sl {
namespace {

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class AssetCacheTest : public ContentFixture {};

TEST_F(AssetCacheTest, ASharedAssetIsLoadedOnceForEveryUser) {
  Write("probes/fast.json", R"({"type": "ProbeAssetFast", "fields": {"speed": 4, "boost": 1}})");
  std::string users;
  // Makes objects U0 to U4, each naming the asset three times in three spellings: plain, with a
  // doubled slash and with a leading "./". All fifteen references have to end at the same cache
  // entry.
  for (int i = 0; i < 5; ++i)
    users += (i ? "," : "") + std::string(R"({"name": "U)") + std::to_string(i) +
             R"(", "components": [{"type": "ContentProbe", "fields": {"asset": "probes/fast.json", "assets": ["probes//fast.json", "./probes/fast.json"]}}]})";
  auto errors = LoadSceneText(R"({"objects": [)" + users + "]}");
  // The streamed errors[0] is evaluated only if the assertion fails, and then the list has at
  // least one entry.
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(ProbeAsset::created, 1);
  EXPECT_EQ(cache_->filesRead(), 1);
  auto first = Find<ContentProbe>("U0")->asset;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->speed, 4.0f);
  for (int i = 0; i < 5; ++i) {
    auto* p = Find<ContentProbe>("U" + std::to_string(i));
    // Comparing shared pointers compares addresses, so this proves one common object and not
    // merely equal contents.
    EXPECT_EQ(p->asset, first);
    EXPECT_EQ(p->assets[0], first);
    EXPECT_EQ(p->assets[1], first);
  }
  // A second load of the scene shares it too.
  errors = LoadSceneText(R"({"objects": [{"name": "Again", "components": [{"type": "ContentProbe", "fields": {"asset": "probes/fast.json"}}]}]})");
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(Find<ContentProbe>("Again")->asset, first);
  EXPECT_EQ(ProbeAsset::created, 1);
  // The cache knows the asset by its plain path, whichever spelling was used to ask for it.
  EXPECT_EQ(cache_->PathOf(first.get()), "probes/fast.json");
}

TEST_F(AssetCacheTest, AssetsMayReferToEachOtherInACycle) {
  // a -> b -> a, and c -> (written in place) d -> c.
  Write("probes/a.json", R"({"type": "ProbeAsset", "fields": {"label": "a", "next": "probes/b.json"}})");
  Write("probes/b.json", R"({"type": "ProbeAsset", "fields": {"label": "b", "next": "probes/a.json"}})");
  Write("probes/c.json", R"({"type": "ProbeAsset", "fields": {"label": "c", "next": {"type": "ProbeAsset", "fields": {"label": "d", "next": "probes/c.json"}}}})");
  std::vector<ContentError> errors;
  // The context keeps its errors in the list passed in, and its name appears in messages as
  // "content/test".
  ContentContext ctx(*cache_, errors, "test");
  auto a = cache_->Load<ProbeAsset>("probes/a.json", ctx);
  auto c = cache_->Load<ProbeAsset>("probes/c.json", ctx);
  ASSERT_TRUE(errors.empty()) << Shown(errors[0]);
  ASSERT_TRUE(a && a->next && c && c->next);
  EXPECT_EQ(a->next->label, "b");
  EXPECT_EQ(a->next->next, a);
  EXPECT_EQ(c->next->label, "d");
  EXPECT_EQ(c->next->next, c);
  // One each for a, b, c and d; d has no file of its own, and the references back to a and c
  // create nothing new.
  EXPECT_EQ(ProbeAsset::created, 4);

  // Clearing the cache keeps what is still used whole...
  std::weak_ptr<ProbeAsset> d = c->next;
  // Drops the last outside pointer to c. c and d still hold each other through shared pointers, so
  // their counts alone would never reach zero; Clear has to break the cycle. The weak pointer
  // watches d without keeping it alive.
  c.reset();
  cache_->Clear();
  // a is still held by the test, so Clear must leave both links of its cycle intact.
  EXPECT_EQ(a->next->next, a);
  EXPECT_TRUE(d.expired());
  // Exactly c and d are gone.
  EXPECT_EQ(ProbeAsset::destroyed, 2);
  // ...and frees a cycle once its last outside user lets go and the cache is cleared again.
  ContentContext again(*cache_, errors, "test");
  auto b = cache_->Load<ProbeAsset>("probes/b.json", again);
  std::weak_ptr<ProbeAsset> oldA = a;
  a.reset();
  b.reset();
  cache_->Clear();
  EXPECT_TRUE(oldA.expired());
  // Equal totals mean that no ProbeAsset is left, neither from the first loads nor from the load
  // of b after the cache was cleared.
  EXPECT_EQ(ProbeAsset::destroyed, ProbeAsset::created);
}

TEST_F(AssetCacheTest, AFailedAssetIsFreedWithWhatWasLoadedInsideItAndRefersToIt) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path, text
    // Includes files with nothing wrong in their own text. In "a has the fault", b is listed
    // because it refers back to a.
    std::vector<std::string> broken;                       // asked for again: each fails
  };
  // Spliced in after the "next" value and before the closing braces. The fault is a string where
  // speed takes a number, and it stands after the reference, so the asset has both a link to
  // follow and an error.
  const std::string bad = R"(, "speed": "fast")";
  const std::vector<Case> cases = {
      {"a refers to itself",
       {{"probes/a.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/a.json")" + bad + "}}"}},
       {"probes/a.json"}},
      {"a -> b -> a, a has the fault",
       {{"probes/a.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/b.json")" + bad + "}}"},
        {"probes/b.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/a.json"}})"}},
       {"probes/a.json", "probes/b.json"}},
      {"a -> b -> a, b has the fault",
       {{"probes/a.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/b.json"}})"},
        {"probes/b.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/a.json")" + bad + "}}"}},
       {"probes/a.json", "probes/b.json"}},
      {"a -> c -> d -> a, a has the fault",
       {{"probes/a.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/c.json")" + bad + "}}"},
        {"probes/c.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/d.json"}})"},
        {"probes/d.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/a.json"}})"}},
       {"probes/a.json", "probes/c.json", "probes/d.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before the counters are reset, since assets freed by Clear would otherwise count as
    // destroyed in the new case.
    cache_->Clear();
    ProbeAsset::created = ProbeAsset::destroyed = 0;
    for (const auto& [path, text] : c.files) Write(path, text);
    std::vector<ContentError> errors;
    ContentContext ctx(*cache_, errors, "test");
    EXPECT_FALSE(cache_->Load<ProbeAsset>("probes/a.json", ctx));
    EXPECT_FALSE(errors.empty());
    // Without this, a load that created nothing would pass the next check with 0 equal to 0.
    EXPECT_GT(ProbeAsset::created, 0);
    EXPECT_EQ(ProbeAsset::destroyed, ProbeAsset::created);
    // Each path is asked for again with an empty error list: a repeated failure has to give a
    // message again, not just a null result.
    for (const std::string& path : c.broken) {
      std::vector<ContentError> more;
      ContentContext again(*cache_, more, "again");
      EXPECT_FALSE(cache_->Load<ProbeAsset>(path, again)) << path;
      EXPECT_FALSE(more.empty()) << path;
    }
    // Checked a second time, because the repeated loads may have created assets of their own.
    EXPECT_EQ(ProbeAsset::destroyed, ProbeAsset::created);
  }
}

TEST_F(AssetCacheTest, AnAssetLoadedInsideAFailedOneThatRefersToItSaysWhy) {
  // a and b refer to each other and a has the fault; c refers to a from outside. x has a fault
  // too, but its y refers to nothing.
  Write("probes/a.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/b.json", "speed": "fast"}})");
  Write("probes/b.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/a.json"}})");
  Write("probes/c.json", R"({"type": "ProbeAsset", "fields": {"label": "c", "next": "probes/a.json"}})");
  Write("probes/x.json", R"({"type": "ProbeAsset", "fields": {"next": "probes/y.json", "speed": "fast"}})");
  Write("probes/y.json", R"({"type": "ProbeAsset", "fields": {"label": "y"}})");
  std::vector<ContentError> errors;
  ContentContext ctx(*cache_, errors, "test");
  EXPECT_FALSE(cache_->Load<ProbeAsset>("probes/a.json", ctx));
  EXPECT_FALSE(cache_->Load<ProbeAsset>("probes/x.json", ctx));
  // Drops the errors of the first two loads, so the list compared below holds only what the later
  // requests report.
  errors.clear();
  EXPECT_FALSE(cache_->Load<ProbeAsset>("probes/b.json", ctx));
  EXPECT_FALSE(cache_->Load<ProbeAsset>("probes/c.json", ctx));
  // What a failed asset loaded and does not lead back to it stays sound.
  auto y = cache_->Load<ProbeAsset>("probes/y.json", ctx);
  ASSERT_TRUE(y);
  EXPECT_EQ(y->label, "y");
  // b was loaded inside a, so its one message names a as the cause. c is read for the first time
  // here and gives two: one at its own field and one for the request. y adds none.
  EXPECT_EQ(Shown(errors), (std::vector<std::string>{
                               "content/test: asset \"probes/b.json\" refers to \"probes/a.json\", which has errors",
                               "content/probes/c.json: field \"next\": asset \"probes/a.json\" has errors",
                               "content/test: asset \"probes/c.json\" has errors",
                           }));
}

TEST_F(AssetCacheTest, AFileMustHoldTheTypeItIsUsedAs) {
  Write("probes/fast.json", R"({"type": "ProbeAssetFast"})");
  Write("others/o.json", R"({"type": "OtherAsset"})");
  Write("probes/comp.json", R"({"type": "ContentProbe"})");
  Write("probes/plain.json", R"({"type": "ProbeAsset"})");
  std::vector<ContentError> errors;
  ContentContext ctx(*cache_, errors, "test");
  // ProbeAssetFast is accepted where a ProbeAsset is asked for. This load and the next also put
  // both files in the cache for the mismatches below.
  EXPECT_TRUE(cache_->Load<ProbeAsset>("probes/fast.json", ctx));
  EXPECT_TRUE(cache_->Load<OtherAsset>("others/o.json", ctx));
  EXPECT_TRUE(errors.empty());
  // The same files asked for as another type.
  EXPECT_FALSE(cache_->Load<OtherAsset>("probes/fast.json", ctx));
  EXPECT_FALSE(cache_->Load<ProbeAsset>("others/o.json", ctx));
  EXPECT_FALSE(cache_->Load<Template>("probes/fast.json", ctx));
  EXPECT_FALSE(cache_->Load<ProbeAsset>("probes/comp.json", ctx));
  EXPECT_FALSE(cache_->Load<OtherAsset>("probes/plain.json", ctx));
  // Five failed requests give seven messages. The three for files already loaded give one each,
  // naming the type held and the type wanted. comp.json and plain.json fail while being read, so
  // each gives an error in its own file and then one for the request.
  EXPECT_EQ(Shown(errors), (std::vector<std::string>{
                               "content/test: asset \"probes/fast.json\" is a ProbeAssetFast, not a OtherAsset",
                               "content/test: asset \"others/o.json\" is a OtherAsset, not a ProbeAsset",
                               "content/test: asset \"probes/fast.json\" is a ProbeAsset, not a Template",
                               "content/probes/comp.json: \"ContentProbe\" is a scene object type, not an asset",
                               "content/test: asset \"probes/comp.json\" has errors",
                               "content/probes/plain.json: \"ProbeAsset\" is not a OtherAsset",
                               "content/test: asset \"probes/plain.json\" has errors",
                           }));
}

}  // namespace
}  // namespace sl
