// Templates placed in scenes and instantiated at run time: per-instance references, overrides,
// fields in place before Awake, and templates that include themselves.
#include "ContentFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"

namespace sl {
namespace {

// Each test starts from the same crate file on disk. References go by id ("lid", "body") while
// Transform::Find goes by name ("Lid", "Body"), so the two spellings are not interchangeable.
class TemplateTest : public ContentFixture {
 protected:
  // The root's i of 7 is the value that later tests compare with, both for a placement without
  // overrides and for what Awake sees.
  void SetUp() override {
    // A crate whose lid refers to its own body, and whose root refers to its lid.
    Write("prefabs/Crate.json", R"({"name": "Crate", "components": [
        {"type": "ContentProbe", "fields": {"i": 7, "target": "lid"}}],
      "children": [
        {"id": "body", "name": "Body"},
        {"id": "lid", "name": "Lid", "components": [{"type": "ContentProbe", "fields": {"target": "body"}}]}]})");
  }
};

TEST_F(TemplateTest, ReferencesIntoATemplateResolvePerInstance) {
  // Both placements use one template, so the ids body and lid each occur twice in the scene, and
  // only the placement ids c1 and c2 tell them apart. The last target is a bare placement id,
  // which stands for the root of that instance.
  auto errors = LoadSceneText(R"({"objects": [
      {"template": "prefabs/Crate.json", "id": "c1", "name": "Crate 1"},
      {"template": "prefabs/Crate.json", "id": "c2", "name": "Crate 2", "transform": {"position": [5, 0, 0]}},
      {"name": "Watcher", "components": [{"type": "ContentProbe",
        "fields": {"targets": ["c1/lid", "c2/lid", "c2/body", "c1"]}}]}]})");
  // The streamed message is evaluated only when the assertion fails, so errors[0] is not read from
  // an empty list.
  ASSERT_TRUE(errors.empty()) << errors[0];
  GameObject* c1 = GameObject::Find("Crate 1");
  GameObject* c2 = GameObject::Find("Crate 2");
  ASSERT_TRUE(c1 && c2);
  GameObject* lid1 = c1->transform()->Find("Lid")->gameObject();
  GameObject* lid2 = c2->transform()->Find("Lid")->gameObject();
  GameObject* body1 = c1->transform()->Find("Body")->gameObject();
  GameObject* body2 = c2->transform()->Find("Body")->gameObject();
  // If both instances shared one lid, the checks below could not tell them apart.
  ASSERT_NE(lid1, lid2);
  // Inside each instance, ids name that instance's own objects.
  EXPECT_EQ(c1->GetComponent<ContentProbe>()->target.get(), lid1);
  EXPECT_EQ(c2->GetComponent<ContentProbe>()->target.get(), lid2);
  EXPECT_EQ(lid1->GetComponent<ContentProbe>()->target.get(), body1);
  EXPECT_EQ(lid2->GetComponent<ContentProbe>()->target.get(), body2);
  // From the scene, "placement/id" reaches into a given instance.
  auto& t = Find<ContentProbe>("Watcher")->targets;
  // The size must be asserted first, because the lines below index up to t[3].
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].get(), lid1);
  EXPECT_EQ(t[1].get(), lid2);
  EXPECT_EQ(t[2].get(), body2);
  EXPECT_EQ(t[3].get(), c1);
  EXPECT_TRUE(c2->transform()->position().Exactly({5, 0, 0}));
}

TEST_F(TemplateTest, PlacementsOverrideFieldsAndProperties) {
  // The empty override key addresses the instance's root. Other keys name a child as the template
  // does, so "Lid" is right even though the same override renames it to "Top". The target "other"
  // is an id of the scene, which the crate itself does not have.
  auto errors = LoadSceneText(R"({"objects": [
      {"id": "other", "name": "Other"},
      {"template": "prefabs/Crate.json", "name": "Big", "tag": "Cover",
       "components": [{"type": "ProbeOther"}],
       "children": [{"name": "Extra"}],
       "overrides": {
         "": {"ContentProbe": {"i": 9}},
         "Lid": {"name": "Top", "active": false, "ContentProbe": {"target": "other", "s": "x"}}}},
      {"template": "prefabs/Crate.json", "name": "Plain"}]})");
  ASSERT_TRUE(errors.empty()) << errors[0];
  GameObject* big = GameObject::Find("Big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->tag(), "Cover");
  EXPECT_NE(big->GetComponent<ProbeOther>(), nullptr);
  EXPECT_NE(big->transform()->Find("Extra"), nullptr);
  auto* probe = big->GetComponent<ContentProbe>();
  EXPECT_EQ(probe->i, 9);
  // The child is found by its new name, and although the override made it inactive.
  Transform* top = big->transform()->Find("Top");
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(top->gameObject()->activeSelf());
  EXPECT_EQ(top->GetComponent<ContentProbe>()->target.get(), GameObject::Find("Other"));
  EXPECT_EQ(top->GetComponent<ContentProbe>()->s, "x");
  // The root's reference to its lid still holds after the lid is renamed.
  EXPECT_EQ(probe->target.get(), top->gameObject());
  // Other placements keep the template's values.
  EXPECT_EQ(Find<ContentProbe>("Plain")->i, 7);
}

TEST_F(TemplateTest, FieldsAndReferencesAreInPlaceBeforeAwake) {
  // The root refers to a child that appears later in the text. The reference can only be filled
  // once that child exists, so Awake has to wait for the whole hierarchy.
  Write("prefabs/Later.json", R"({"name": "Later", "components": [{"type": "ContentProbe", "fields": {"i": 3, "target": "first"}}],
      "children": [{"id": "first", "name": "First"}]})");
  std::vector<ContentError> errors;
  ContentContext ctx(*cache_, errors, "test");
  auto later = cache_->Load<Template>("prefabs/Later.json", ctx);
  ASSERT_TRUE(later);
  ContentLoader loader(*cache_, errors);
  GameObject* go = loader.Instantiate(*later, nullptr);
  ASSERT_NE(go, nullptr);
  auto* p = go->GetComponent<ContentProbe>();
  // The AtAwake values are compared instead of i and target, because those would look right here
  // even if they had been filled after Awake.
  EXPECT_EQ(p->iAtAwake, 3);
  EXPECT_EQ(p->targetAtAwake.get(), go->transform()->Find("First")->gameObject());
}

TEST_F(TemplateTest, RunTimeInstancesAreFreshEachTime) {
  // The static Content calls take no cache or directory, so the content directory has to point at
  // the fixture's files before the first load.
  Paths::SetContentDir(dir_);
  auto crate = Content::LoadTemplate("prefabs/Crate.json");
  ASSERT_TRUE(crate);
  // The same pointer comes back for a second load: the template is shared, and only its instances
  // are new.
  EXPECT_EQ(Content::LoadTemplate("prefabs/Crate.json"), crate);
  GameObject* parent = GameObject::Create("Parent");
  GameObject* a = crate->Instantiate(Vector3(1, 2, 3), Quaternion::identity, parent->transform());
  GameObject* b = crate->Instantiate(parent->transform());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_TRUE(a->transform()->position().Exactly({1, 2, 3}));
  EXPECT_EQ(a->GetComponent<ContentProbe>()->target.get(), a->transform()->Find("Lid")->gameObject());
  EXPECT_EQ(b->GetComponent<ContentProbe>()->target.get(), b->transform()->Find("Lid")->gameObject());
  EXPECT_TRUE(a->activeInHierarchy());
  // No frame has run since Instantiate, so Awake must have run inside that call, with the
  // template's 7 already set.
  EXPECT_EQ(a->GetComponent<ContentProbe>()->iAtAwake, 7);

  // A broken template logs its error and builds nothing.
  Write("prefabs/Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
  // The count is taken before the call and compared after a frame, because destroyed objects leave
  // the world only at the end of a frame.
  std::size_t before = World::Current().Objects().size();
  LogCapture log;
  EXPECT_EQ(Content::Instantiate("prefabs/Broken.json"), nullptr);
  EXPECT_TRUE(log.Contains("prefabs/Broken.json: /Broken: unknown component \"Nope\"", LogType::Error));
  app_.Frame();
  EXPECT_EQ(World::Current().Objects().size(), before);
}

TEST_F(TemplateTest, TemplatesThatIncludeThemselvesAreRefused) {
  // Self is a loop of one file, A and B a loop of two. B spells its path "prefabs/./A.json", so
  // the loop is recognised only if paths are brought to one form before they are compared.
  Write("prefabs/Self.json", R"({"name": "Self", "children": [{"template": "prefabs/Self.json"}]})");
  Write("prefabs/A.json", R"({"name": "A", "children": [{"template": "prefabs/B.json"}]})");
  Write("prefabs/B.json", R"({"name": "B", "children": [{"template": "prefabs/./A.json"}]})");
  // The error belongs to the file whose placement closes the loop, which is B.json in the second
  // case, and the chain in parentheses starts and ends with the repeated template.
  EXPECT_EQ(LoadSceneText(R"({"objects": [{"template": "prefabs/Self.json"}]})"),
            std::vector<std::string>{
                "content/prefabs/Self.json: /Self: template \"prefabs/Self.json\" includes itself "
                "(prefabs/Self.json -> prefabs/Self.json)"});
  EXPECT_EQ(LoadSceneText(R"({"objects": [{"template": "prefabs/A.json"}]})"),
            std::vector<std::string>{
                "content/prefabs/B.json: /B: template \"prefabs/A.json\" includes itself "
                "(prefabs/A.json -> prefabs/B.json -> prefabs/A.json)"});
  // A refused scene leaves no objects behind, not even the roots above the loop.
  EXPECT_TRUE(World::Current().Objects().empty());
}

TEST_F(TemplateTest, ObjectsNestedDeeperThanTheLimitThroughTemplates) {
  // Each template places the next one below its root: 70 levels of objects in all.
  for (int i = 0; i < 70; ++i)
    Write("prefabs/t" + std::to_string(i) + ".json",
          R"({"name": "T)" + std::to_string(i) + R"(", "children": [{"template": "prefabs/t)" + std::to_string(i + 1) +
              R"(.json"}]})");
  // This ends the chain with a real file, so a missing template cannot be the error that is
  // reported.
  Write("prefabs/t70.json", R"({"name": "End"})");
  auto errors = LoadSceneText(R"({"objects": [{"template": "prefabs/t0.json"}]})");
  ASSERT_EQ(errors.size(), 1u);
  // T0 is level 1, so T63 is level 64 and the child it places would be level 65. Loading stops
  // there, which gives one error rather than one for each deeper template.
  EXPECT_EQ(errors[0], "content/prefabs/t63.json: /T63: objects nested deeper than 64 levels");
  EXPECT_TRUE(World::Current().Objects().empty());
}

TEST_F(TemplateTest, OverridesThatMissSayWhat) {
  // One load reports all four mistakes, so a bad override does not hide the next. Body exists but
  // has no ContentProbe, while "Nope" is no component type at all, and the two get different
  // messages. The order is not simply that of the text: "Nope" is reported before "sise", which is
  // written first. The placement has no name, so paths start with the template's own, "/Crate".
  auto errors = LoadSceneText(R"({"objects": [{"template": "prefabs/Crate.json", "overrides": {
      "Lidd": {"active": false},
      "Body": {"ContentProbe": {"i": 1}},
      "Lid": {"ContentProbe": {"sise": 1}, "Nope": {}}}}]})");
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "content/scenes/T.json: /Crate: override \"Lidd\": no such child",
                        "content/scenes/T.json: /Crate/Body: no \"ContentProbe\" component to override",
                        "content/scenes/T.json: /Crate/Lid: unknown component \"Nope\"",
                        "content/scenes/T.json: /Crate/Lid/ContentProbe: unknown field \"sise\"",
                    }));
}

}  // namespace
}  // namespace sl
