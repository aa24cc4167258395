// Every field kind read back from what its write function produced, and the other written
// forms content may use (Euler angles, hex colours, layer names, assets written in place).
#include <functional>
#include <map>

#include "ContentFixture.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/ContentWriter.h"

namespace sl {
namespace {

// Loads scene text holding ContentProbe components and compares the loaded values with the
// expected ones. The round-trip test starts from live objects: WriteFields turns a probe into JSON
// text, the text is spliced into a scene, and the loaded probe is compared with its source and
// then written again. The table test feeds in hand-written field text, with the cache cleared and
// the scene objects destroyed between rows. The last test looks at names, layers, transforms and
// active flags instead of component fields. Asset loads through the fixture's cache, so its
// pointers can be compared directly with those that loaded fields hold.
class ContentFieldKindsTest : public ContentFixture {
 protected:
  // The fields of obj as JSON text, with references written as the ids of `ids`.
  std::string WriteFields(const Object* obj, const std::map<const Object*, std::string>& ids) {
    // Both lookups have to be set before the fields are written, since references and assets are
    // written through them.
    ContentWriter w;
    // An object missing from ids gives an empty id, so the map must name every object, transform
    // and component that obj refers to. The map is captured by reference, which holds because the
    // writer ends with this call.
    w.SetIdOf([&ids](const Object* o) {
      auto it = ids.find(o);
      return it == ids.end() ? std::string() : it->second;
    });
    // Assets are named by the path the same cache loaded them from, so reading the text back
    // through that cache finds the same instance.
    w.SetPathOf([this](const void* a) { return cache_->PathOf(a); });
    ContentFieldKinds::WriteFields(obj, w);
    return w.ToText(-1);
  }
  // Loads through the base type, so a file whose "type" is ProbeAssetFast also comes back as a
  // ProbeAsset pointer. A load error only marks the test as failed and the function still returns,
  // so callers check the pointer themselves.
  std::shared_ptr<ProbeAsset> Asset(const std::string& path) {
    std::vector<ContentError> errors;
    ContentContext ctx(*cache_, errors, "test");
    auto a = cache_->Load<ProbeAsset>(path, ctx);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : Shown(errors[0]));
    return a;
  }
};

// Source objects are called A, B and C and the loaded ones LA, LB and LC. Both sets are alive at
// once and GameObject::Find goes by name, so the names must stay different.
TEST_F(ContentFieldKindsTest, EveryKindReadsBackWhatWasWritten) {
  Write("probes/fast.json", R"({"type": "ProbeAssetFast", "fields": {"speed": 7.5, "boost": 2}})");
  Write("probes/slow.json", R"({"type": "ProbeAsset", "fields": {"speed": 1}})");
  Write("prefabs/Crate.json", R"({"name": "Crate"})");
  auto fast = Asset("probes/fast.json");
  auto slow = Asset("probes/slow.json");
  std::vector<ContentError> errors;
  ContentContext ctx(*cache_, errors, "test");
  auto crate = cache_->Load<Template>("prefabs/Crate.json", ctx);
  // With a null here, the later pointer comparisons could pass by comparing null with null.
  ASSERT_TRUE(fast && slow && crate);

  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  // The peer sits on another object than the probe being written, so the reference has to cross
  // objects.
  auto* peer = b->AddComponent<ContentProbe>();
  auto* p = a->AddComponent<ContentProbe>();
  p->i = -42;
  // Above the int maximum of 2147483647 but within 32 unsigned bits, so a detour through int would
  // show.
  p->u = 4000000000u;
  // 2^40 is 1099511627776, which needs more than 32 bits.
  p->big = 1LL << 40;
  // 0.1 has no exact binary form, so the exact comparison below passes only if the text keeps
  // enough digits.
  p->f = 0.1f;
  // Far below the smallest float, so going through float would turn it into 0.
  p->d = 1e-300;
  p->b = true;
  // Quotes and a newline need escaping in JSON, and the two umlauts are two-byte UTF-8. A hex
  // escape runs on through hex digits; the letters that follow here, m and u, are not hex digits
  // and so end it.
  p->s = "line \"one\"\n\xc3\xbcml\xc3\xa4ut";
  p->mode = ProbeMode::Hide;
  p->v2 = {1.5f, -2.0f};
  p->v3 = {0.1f, 2.0f, -3.25f};
  p->q = Quaternion::Euler(10, 20, 30);
  p->color = {0.25f, 0.5f, 0.75f, 0.5f};
  p->mask = LayerMask((1 << 8) | 1);
  p->ints = {1, -2, 3};
  p->strings = {"x", ""};
  p->flags = {true, false, true};
  p->points = {{1, 2, 3}, {4, 5, 6}};
  p->triple = {1.0f, 2.0f, 3.0f};
  p->record = {5, "r", {1, 1, 1}, ProbeMode::Run, c, {0.5f}};
  // The first record has no weights; the second has a default position and a null reference, so
  // empty members inside a record are covered too.
  p->records = {{1, "first", {0, 1, 0}, ProbeMode::Idle, a, {}}, {2, "second", {}, ProbeMode::Hide, nullptr, {1, 2}}};
  p->target = c;
  p->point = b->transform();
  p->peer = peer;
  // The null in the middle must keep its place, or c would move from index 2 to 1.
  p->targets = {a, nullptr, c};
  p->asset = fast;
  p->assets = {slow, fast};
  p->spawn = crate;
  p->onClick.target = b;
  p->onClick.method = "Add";
  p->onClick.argument = 3;
  // The string is built explicitly so that the argument holds the string alternative, which
  // std::get asks for below.
  MethodBinding say{b, "Say", std::string("hi"), {}, false};
  MethodBinding ping{b, "Ping", {}, {}, false};
  MethodBinding pick{b, "Pick", {}, c, true};
  // An object argument that is null differs from no argument at all, as in ping; only the flag
  // tells them apart.
  MethodBinding move{b, "Pick", {}, nullptr, true};
  p->onEvents = {say, ping, pick, move};

  // The transform and the probe of B share the id of their object. On reading, the type of the
  // field decides which part of "b" is meant.
  std::map<const Object*, std::string> ids{{a, "a"}, {b, "b"}, {c, "c"}, {b->transform(), "b"}, {peer, "b"}};
  std::string fields = WriteFields(p, ids);

  // The ids declared here must match those in the map above. Object a comes first yet refers to b
  // and c, so references to objects later in the text have to resolve.
  auto errs = LoadSceneText(R"({"objects": [
      {"id": "a", "name": "LA", "components": [{"type": "ContentProbe", "fields": )" + fields + R"(}]},
      {"id": "b", "name": "LB", "components": [{"type": "ContentProbe"}]},
      {"id": "c", "name": "LC"}]})");
  // The streamed message is evaluated only on failure, so errs[0] is not touched when the vector
  // is empty.
  ASSERT_TRUE(errs.empty()) << errs[0];

  GameObject* la = GameObject::Find("LA");
  GameObject* lb = GameObject::Find("LB");
  GameObject* lc = GameObject::Find("LC");
  ASSERT_TRUE(la && lb && lc);
  auto* l = la->GetComponent<ContentProbe>();
  auto* lpeer = lb->GetComponent<ContentProbe>();
  ASSERT_TRUE(l && lpeer);
  EXPECT_EQ(l->i, -42);
  EXPECT_EQ(l->u, 4000000000u);
  EXPECT_EQ(l->big, 1LL << 40);
  EXPECT_EQ(l->f, 0.1f);
  EXPECT_EQ(l->d, 1e-300);
  EXPECT_TRUE(l->b);
  EXPECT_EQ(l->s, p->s);
  EXPECT_EQ(l->mode, ProbeMode::Hide);
  EXPECT_TRUE(l->v2.x == 1.5f && l->v2.y == -2.0f);
  EXPECT_TRUE(l->v3.Exactly(p->v3));
  // Each part is compared with float ==, so any rounding on the way through the text fails here.
  EXPECT_TRUE(l->q.x == p->q.x && l->q.y == p->q.y && l->q.z == p->q.z && l->q.w == p->q.w);
  EXPECT_TRUE(l->color.r == 0.25f && l->color.g == 0.5f && l->color.b == 0.75f && l->color.a == 0.5f);
  EXPECT_EQ(l->mask.value, (1 << 8) | 1);
  EXPECT_EQ(l->ints, p->ints);
  EXPECT_EQ(l->strings, p->strings);
  EXPECT_EQ(l->flags, p->flags);
  // Sizes are asserted, not just expected, because the lines after them index into the vector.
  ASSERT_EQ(l->points.size(), 2u);
  EXPECT_TRUE(l->points[1].Exactly({4, 5, 6}));
  EXPECT_EQ(l->triple, p->triple);
  EXPECT_EQ(l->record.count, 5);
  EXPECT_EQ(l->record.label, "r");
  EXPECT_EQ(l->record.mode, ProbeMode::Run);
  EXPECT_EQ(l->record.who.get(), lc);
  EXPECT_EQ(l->record.weights, std::vector<float>{0.5f});
  ASSERT_EQ(l->records.size(), 2u);
  EXPECT_EQ(l->records[0].who.get(), la);
  EXPECT_EQ(l->records[1].label, "second");
  EXPECT_EQ(l->records[1].who.get(), nullptr);
  EXPECT_EQ(l->target.get(), lc);
  EXPECT_EQ(l->point.get(), lb->transform());
  EXPECT_EQ(l->peer.get(), lpeer);
  ASSERT_EQ(l->targets.size(), 3u);
  EXPECT_EQ(l->targets[0].get(), la);
  EXPECT_EQ(l->targets[1].get(), nullptr);
  EXPECT_EQ(l->targets[2].get(), lc);
  // Compares pointers: the loaded field must share the cached instance, not hold an equal copy.
  EXPECT_EQ(l->asset, fast);
  ASSERT_EQ(l->assets.size(), 2u);
  EXPECT_EQ(l->assets[0], slow);
  EXPECT_EQ(l->spawn, crate);
  EXPECT_EQ(l->onClick.target.get(), lb);
  EXPECT_EQ(l->onClick.method, "Add");
  // std::get throws if the variant holds another alternative, so this also checks that 3 was not
  // read as a float.
  EXPECT_EQ(std::get<int>(l->onClick.argument), 3);
  ASSERT_EQ(l->onEvents.size(), 4u);
  EXPECT_EQ(std::get<std::string>(l->onEvents[0].argument), "hi");
  // Index 0 is the alternative a default-made argument holds, meaning that no argument was given.
  EXPECT_EQ(l->onEvents[1].argument.index(), 0u);
  EXPECT_EQ(l->onEvents[2].objectArgument.get(), lc);
  EXPECT_TRUE(l->onEvents[3].hasObjectArgument);
  EXPECT_EQ(l->onEvents[3].objectArgument.get(), nullptr);

  // Written again from the loaded objects, the text is the same.
  std::map<const Object*, std::string> loadedIds{
      {la, "a"}, {lb, "b"}, {lc, "c"}, {lb->transform(), "b"}, {lpeer, "b"}};
  // Also covers what has no check of its own above, such as record.at and points[0]. The ids are
  // keyed by address, so the loaded objects need their own map with the same id strings.
  EXPECT_EQ(WriteFields(l, loadedIds), fields);
}

// One row of the table: a label for failure output, the JSON object used as the probe's "fields",
// and a check that gets the loaded probe and the cache.
struct FormCase {
  const char* name;
  std::string fields;
  std::function<void(const ContentProbe&, const AssetCache&)> check;
};

TEST_F(ContentFieldKindsTest, OtherWrittenFormsGiveTheirValues) {
  const FormCase cases[] = {
      {"Euler degrees", R"({"q": [0, 90, 0]})",
       [](const ContentProbe& p, const AssetCache&) { EXPECT_EQ(p.q, Quaternion::Euler(0, 90, 0)); }},
      {"quaternion normalised", R"({"q": [0, 0, 0, 2]})",
       [](const ContentProbe& p, const AssetCache&) { EXPECT_FLOAT_EQ(p.q.w, 1.0f); }},
      {"hex colour with alpha", R"({"color": "#FF800040"})",
       [](const ContentProbe& p, const AssetCache&) {
         // Alpha is the last pair: FF is 255, 80 is 128, 00 is 0 and 40 is 64, each divided by
         // 255.
         EXPECT_EQ(p.color, Color(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f));
       }},
      {"hex colour", R"({"color": "#336699"})",
       [](const ContentProbe& p, const AssetCache&) { EXPECT_EQ(p.color, Color::FromBytes(0x33, 0x66, 0x99)); }},
      {"colour without alpha", R"({"color": [1, 0, 0]})",
       [](const ContentProbe& p, const AssetCache&) { EXPECT_EQ(p.color, Color::red); }},
      {"layer names", R"({"mask": ["Default", "Water"]})",
       [](const ContentProbe& p, const AssetCache&) { EXPECT_EQ(p.mask.value, 1 | (1 << 4)); }},
      {"integral number for an int", R"({"i": 3.0})",
       [](const ContentProbe& p, const AssetCache&) { EXPECT_EQ(p.i, 3); }},
      {"integer for a float", R"({"f": 2})", [](const ContentProbe& p, const AssetCache&) { EXPECT_EQ(p.f, 2.0f); }},
      {"reference to a component by its id", R"({"peer": "lbProbe"})",
       [](const ContentProbe& p, const AssetCache&) {
         // Here the id belongs to the component itself, not to its object.
         EXPECT_EQ(p.peer.get(), GameObject::Find("LB")->GetComponent<ContentProbe>());
       }},
      {"null clears", R"({"target": null, "asset": null})",
       [](const ContentProbe& p, const AssetCache&) {
         EXPECT_EQ(p.target.get(), nullptr);
         EXPECT_EQ(p.asset, nullptr);
       }},
      {"asset written in place is not shared", R"({"asset": {"type": "ProbeAssetFast", "fields": {"boost": 4}}})",
       [](const ContentProbe& p, const AssetCache& cache) {
         // The field is declared as ProbeAsset, but the "type" in the text decides which class is
         // made.
         auto* fast = dynamic_cast<ProbeAssetFast*>(p.asset.get());
         ASSERT_NE(fast, nullptr);
         EXPECT_EQ(fast->boost, 4);
         // Holds only because the loop clears the cache before each load; the asset then belongs
         // to the field alone.
         EXPECT_EQ(cache.size(), 0u);
       }},
      {"binding with an object argument", R"({"onClick": {"target": "lb", "method": "Pick", "argument": {"object": "lb"}}})",
       [](const ContentProbe& p, const AssetCache&) {
         EXPECT_EQ(p.onClick.objectArgument.get(), GameObject::Find("LB"));
       }},
      {"binding with a float for an int method", R"({"onClick": {"target": "lb", "method": "Add", "argument": 2.5}})",
       [](const ContentProbe& p, const AssetCache&) { EXPECT_EQ(std::get<float>(p.onClick.argument), 2.5f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps assets cached by an earlier row out of the size check.
    cache_->Clear();
    auto errs = LoadSceneText(R"({"objects": [
        {"name": "LA", "components": [{"type": "ContentProbe", "fields": )" + c.fields + R"(}]},
        {"id": "lb", "name": "LB", "components": [{"type": "ContentProbe", "id": "lbProbe"}]}]})");
    // A failed load ends the whole test, whereas an ASSERT inside a check only leaves that lambda.
    ASSERT_TRUE(errs.empty()) << errs[0];
    c.check(*Find<ContentProbe>("LA"), *cache_);
    // Each row uses the names LA and LB again, so the old objects must be gone before the next
    // lookup by name.
    for (GameObject* go : World::Current().RootsOf(&World::Current().activeScene())) Object::DestroyImmediate(go);
  }
}

TEST_F(ContentFieldKindsTest, ObjectPropertiesAndTransform) {
  auto errs = LoadSceneText(R"({"objects": [{"name": "Root", "tag": "Cover", "layer": "Water",
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "children": [{"name": "Kid", "layer": 9, "active": false}]}]})");
  ASSERT_TRUE(errs.empty()) << errs[0];
  GameObject* root = GameObject::Find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag(), "Cover");
  // The name Water stands for layer 4, the same number that gives bit 1 << 4 in the mask row
  // above.
  EXPECT_EQ(root->layer(), 4);
  EXPECT_TRUE(root->transform()->localPosition().Exactly({1, 2, 3}));
  EXPECT_EQ(root->transform()->localRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(root->transform()->localScale().Exactly({2, 2, 2}));
  Transform* kid = root->transform()->Find("Kid");
  ASSERT_NE(kid, nullptr);
  // A layer may also be given as a number, and the child keeps its own instead of taking the
  // parent's 4.
  EXPECT_EQ(kid->gameObject()->layer(), 9);
  EXPECT_FALSE(kid->gameObject()->activeSelf());
}

}  // namespace
}  // namespace sl
