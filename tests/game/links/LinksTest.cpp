// How rooms find each other: a field of an interface type set by content and carried over to
// copies, and the look-up of an interface on the level's "GameController" object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "game/links/GameController.h"
#include "game/links/InterfaceRef.h"
#include "game/links/InterfaceRefKind.h"
#include "tests/game/GameFixture.h"

namespace sl::game {

// What a lower room would declare.
class Doorbell {
 public:
  virtual ~Doorbell() = default;
  virtual void Ring() = 0;
};

// A higher room's implementation.
class Bell : public Component, public Doorbell {
  SL_OBJECT(Bell, Component)
 public:
  int rings = 0;
  void Ring() override { ++rings; }
};
// Nothing is offered to content: a document can place a Bell by its type name but can set no field
// on it. The tests read `rings` directly.
void Bell::Reflect(TypeBuilder<Bell>&) {}

// A component whose field holds any Doorbell.
class Visitor : public Component {
  SL_OBJECT(Visitor, Component)
 public:
  InterfaceRef<Doorbell> bell;
};
// The string is the key that content uses under "fields", so it has to match the "bell" key in the
// JSON that House builds.
void Visitor::Reflect(TypeBuilder<Visitor>& t) { t.Field("bell", &Visitor::bell); }

namespace {

class LinksTest : public test::GameFixture {
 protected:
  LinksTest() {
    // These registrations come before any House is instantiated, because its JSON names "Bell" and
    // "Visitor" as component types. The word "doorbell" given for the interface is the one that
    // turns up in the content error checked below.
    ContentFieldKinds::RegisterObjectType<Bell>();
    ContentFieldKinds::RegisterObjectType<Visitor>();
    RegisterInterfaceRef<Doorbell>("doorbell");
  }
  // A house with a bell and a visitor whose field names `target`.
  std::shared_ptr<Template> House(const std::string& target) {
    std::string error;
    // The raw string is closed and reopened around `target`, so House("door") yields {"bell":
    // "door"}. The text is pasted in unescaped and must be a plain id: "house" is the root object,
    // "door" the child object and "bell" the component on that child.
    auto doc = ContentDocument::Parse(R"({"name": "House", "id": "house", "children": [
        {"name": "Door", "id": "door", "components": [{"type": "Bell", "id": "bell"}]},
        {"name": "Visitor", "components": [{"type": "Visitor", "fields": {"bell": ")" + target + R"("}}]}]})",
                                      error);
    // An EXPECT and not an ASSERT, since gtest's fatal assertions only compile in functions
    // returning void.
    EXPECT_TRUE(doc) << error;
    return std::make_shared<Template>("test/House.json", doc);
  }
};

TEST_F(LinksTest, ContentSetsTheFieldByObjectOrComponentAndCopiesPointAtTheirOwn) {
  auto house = House("door");
  std::vector<ContentError> errors;
  GameObject* first = house->Instantiate(nullptr, errors);
  ASSERT_TRUE(first) << (errors.empty() ? "" : errors[0].ToString());
  // The copy is taken from the live object, not from the template, so the reference inside it has
  // to be moved from the first house's Bell to the second's.
  GameObject* second = Object::Instantiate(first);
  for (GameObject* h : {first, second}) {
    Visitor* v = h->transform()->Find("Visitor")->gameObject()->GetComponent<Visitor>();
    Bell* own = h->transform()->Find("Door")->gameObject()->GetComponent<Bell>();
    ASSERT_TRUE(v->bell);
    EXPECT_EQ(v->bell.component(), own) << "each house's visitor rings its own door";
    v->bell->Ring();
    EXPECT_EQ(own->rings, 1);
  }
  // Here the field names the component's own id, where "door" above named the object that carries
  // it.
  GameObject* byComponent = House("bell")->Instantiate(nullptr, errors);
  ASSERT_TRUE(byComponent);
  EXPECT_TRUE(byComponent->transform()->Find("Visitor")->gameObject()->GetComponent<Visitor>()->bell);
}

TEST_F(LinksTest, ATargetOfTheWrongKindIsAContentErrorAndAGoneOneReadsAbsent) {
  std::vector<ContentError> errors;
  // The root object carries no Bell itself. The one on its child Door does not count, so the
  // reference fails and nothing is instantiated.
  EXPECT_FALSE(House("house")->Instantiate(nullptr, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].ToString().find("object \"house\" has no doorbell"), std::string::npos) << errors[0].ToString();

  Visitor* v = GameObject::Create("Visitor")->AddComponent<Visitor>();
  Bell* bell = GameObject::Create("Door")->AddComponent<Bell>();
  v->bell = bell;
  EXPECT_TRUE(v->bell);
  // Destroyed at once, with no frame run in between, so the handle has to notice by itself that
  // its target is gone.
  Object::DestroyImmediate(bell);
  EXPECT_FALSE(v->bell);
  EXPECT_EQ(v->bell.get(), nullptr);
  EXPECT_FALSE(InterfaceRef<Doorbell>::Of(v)) << "a component of another kind gives an empty handle";
}

TEST_F(LinksTest, TheGameControllerObjectOffersItsImplementationsWhileActive) {
  EXPECT_EQ(GameController::Get<Doorbell>(), nullptr);
  GameObject::Create("Bystander")->AddComponent<Bell>();
  EXPECT_EQ(GameController::Get<Doorbell>(), nullptr) << "only objects tagged GameController count";
  GameObject* controller = GameObject::Create("Controller");
  controller->SetTag(GameController::kTag);
  Bell* bell = controller->AddComponent<Bell>();
  EXPECT_EQ(GameController::Get<Doorbell>(), bell);
  controller->SetActive(false);
  EXPECT_EQ(GameController::Get<Doorbell>(), nullptr);
  controller->SetActive(true);
  // The tagged object stays alive and active but no longer carries a Doorbell, so the look-up
  // comes back empty.
  Object::DestroyImmediate(bell);
  EXPECT_EQ(GameController::Get<Doorbell>(), nullptr);
  GameObject* second = GameObject::Create("Second Controller");
  second->SetTag(GameController::kTag);
  Bell* other = second->AddComponent<Bell>();
  // The first controller is still active and tagged but has no Bell left, so the look-up must go
  // on past it to the second.
  EXPECT_EQ(GameController::Get<Doorbell>(), other) << "any object so tagged";
}

}  // namespace
}  // namespace sl::game
