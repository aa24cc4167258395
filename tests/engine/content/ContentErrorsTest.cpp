// Broken content: each input gives one exact message naming the file, the object path and what
// is wrong, and leaves no object behind.
#include "ContentFixture.h"

namespace sl {
namespace {

class ContentErrorsTest : public ContentFixture {};

// A scene with one object "A" whose ContentProbe has these fields, next to "B" (plain) and "C".
std::string ProbeScene(const std::string& fields) {
  // The fields are pasted in as raw JSON, so a case can pass values of the wrong type. References
  // use the ids "a", "b" and "c", while error paths use the names, as in "/A". "b" has no
  // components, which lets a case refer to an object that lacks the wanted one.
  return R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "ContentProbe", "fields": )" + fields +
         R"(}]}, {"id": "b", "name": "B"}, {"id": "c", "name": "C", "components": [{"type": "ContentProbe"}]}]})";
}

// Nested(3) gives "[[[]]]". In the nesting case, ProbeScene and the fields object have already
// opened 6 levels, so the 59th bracket is level 65, the first one too deep. With 97 characters
// before the brackets, it stands at column 97 + 59 = 156, the column in the expected message.
std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "[";
  for (int i = 0; i < depth; ++i) s += "]";
  return s;
}

struct BrokenCase {
  // Shown by SCOPED_TRACE when a check fails, so that the case can be found in the table.
  const char* name;
  std::string scene;
  // The whole first message, compared exactly. After the file come the names of the objects from
  // the root down, then the component type, then the field. List positions count from 0: in [1,
  // "x", 3] the bad element is "v3[1]", and a member of a record in a list reads "records[0].who".
  std::string error;
};

TEST_F(ContentErrorsTest, EachBrokenInputSaysWhatIsWrongAndWhere) {
  // The part shared by all expected messages. Errors in the JSON text or in the scene as a whole
  // follow it directly; those of an object follow its path. An object whose name is missing or
  // refused is shown as "/".
  const std::string F = "content/scenes/T.json: ";
  // A slash in a reference separates the id of a placed template from an id inside it, as in
  // "crate/lid", which is why an id may not contain one. Cases for string and list limits go one
  // past the limit: 1048577 characters and 100001 elements. Columns count from 1, so text cut off
  // after 13 characters is reported at column 14.
  const BrokenCase cases[] = {
      {"unknown component",
       R"({"objects": [{"name": "Level", "children": [{"name": "Crate 3", "components": [{"type": "BoxColider"}]}]}]})",
       F + "/Level/Crate 3: unknown component \"BoxColider\""},
      {"unknown field",
       R"({"objects": [{"name": "Level", "children": [{"name": "Crate 3", "components": [{"type": "ContentProbe", "fields": {"sise": 1}}]}]}]})",
       F + "/Level/Crate 3/ContentProbe: unknown field \"sise\""},
      {"not a component", R"({"objects": [{"name": "A", "components": [{"type": "ProbeAsset"}]}]})",
       F + "/A: \"ProbeAsset\" is not a component"},
      {"unknown key on an object", R"({"objects": [{"name": "A", "chldren": []}]})", F + "/A: unknown key \"chldren\""},
      {"unknown key on a scene", R"({"objects": [], "object": []})", F + "unknown key \"object\""},
      {"scene is not an object", "[]", F + "a scene file holds {\"objects\": [...]}, got an array"},
      {"number for a string", ProbeScene(R"({"s": 5})"), F + "/A/ContentProbe: field \"s\": expected a string, got 5"},
      {"string for a number", ProbeScene(R"({"f": "fast"})"),
       F + "/A/ContentProbe: field \"f\": expected a number, got a string"},
      {"fraction for an int", ProbeScene(R"({"i": 1.5})"),
       F + "/A/ContentProbe: field \"i\": expected an integer, got 1.5"},
      {"int out of range", ProbeScene(R"({"i": 3000000000})"),
       F + "/A/ContentProbe: field \"i\": number 3000000000 is out of range for an int"},
      {"negative unsigned", ProbeScene(R"({"u": -1})"),
       F + "/A/ContentProbe: field \"u\": number -1 is out of range for an unsigned int"},
      {"float out of range", ProbeScene(R"({"f": 1e300})"),
       F + "/A/ContentProbe: field \"f\": number 1e+300 is out of range for a float"},
      {"string for a bool", ProbeScene(R"({"b": "yes"})"),
       F + "/A/ContentProbe: field \"b\": expected true or false, got a string"},
      {"unknown enum value", ProbeScene(R"({"mode": "Rnu"})"),
       F + "/A/ContentProbe: field \"mode\": unknown value \"Rnu\" (expected one of Idle, Run, Hide)"},
      {"number for an enum", ProbeScene(R"({"mode": 1})"),
       F + "/A/ContentProbe: field \"mode\": expected one of Idle, Run, Hide, got 1"},
      {"short vector", ProbeScene(R"({"v3": [1, 2]})"),
       F + "/A/ContentProbe: field \"v3\": expected [x, y, z], got an array"},
      {"bad vector element", ProbeScene(R"({"v3": [1, "x", 3]})"),
       F + "/A/ContentProbe: field \"v3[1]\": expected a number, got a string"},
      {"rotation of two numbers", ProbeScene(R"({"q": [1, 2]})"),
       F + "/A/ContentProbe: field \"q\": expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got an array"},
      {"zero quaternion", ProbeScene(R"({"q": [0, 0, 0, 0]})"),
       F + "/A/ContentProbe: field \"q\": quaternion of zero or unbounded length"},
      {"bad hex colour", ProbeScene(R"({"color": "#12345G"})"),
       F + "/A/ContentProbe: field \"color\": bad colour \"#12345G\" (expected [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\")"},
      {"unknown layer in a mask", ProbeScene(R"({"mask": ["Default", "Nope"]})"),
       F + "/A/ContentProbe: field \"mask[1]\": unknown layer \"Nope\""},
      {"object for a list", ProbeScene(R"({"ints": {}})"),
       F + "/A/ContentProbe: field \"ints\": expected an array, got an object"},
      {"bad list element", ProbeScene(R"({"strings": ["a", null]})"),
       F + "/A/ContentProbe: field \"strings[1]\": expected a string, got null"},
      {"array of the wrong size", ProbeScene(R"({"triple": [1, 2]})"),
       F + "/A/ContentProbe: field \"triple\": expected an array of 3 elements, got an array of 2"},
      {"unknown record field", ProbeScene(R"({"records": [{"count": 1}, {"cnt": 2}]})"),
       F + "/A/ContentProbe: field \"records[1]\": unknown field \"cnt\" of ProbeRecord"},
      {"bad record member", ProbeScene(R"({"record": {"weights": [1, true]}})"),
       F + "/A/ContentProbe: field \"record.weights[1]\": expected a number, got true"},
      {"dangling reference", ProbeScene(R"({"target": "playr"})"),
       F + "/A/ContentProbe: field \"target\": no object with id \"playr\""},
      {"dangling reference in a record", ProbeScene(R"({"records": [{"who": "x"}]})"),
       F + "/A/ContentProbe: field \"records[0].who\": no object with id \"x\""},
      {"reference to an object without the component", ProbeScene(R"({"peer": "b"})"),
       F + "/A/ContentProbe: field \"peer\": object \"b\" has no ContentProbe"},
      {"number for a reference", ProbeScene(R"({"target": 3})"),
       F + "/A/ContentProbe: field \"target\": expected an object id (a string) or null, got 3"},
      {"reference into a missing placement", ProbeScene(R"({"target": "crate/lid"})"),
       F + "/A/ContentProbe: field \"target\": no template placed with id \"crate\" (in reference \"crate/lid\")"},
      {"duplicate id", R"({"objects": [{"id": "x", "name": "A"}, {"id": "x", "name": "B"}]})",
       F + "/B: duplicate id \"x\""},
      {"id with a slash", R"({"objects": [{"id": "x/y", "name": "A"}]})",
       F + "/A: bad id \"x/y\" (ids are 1-200 bytes without '/')"},
      {"missing asset", ProbeScene(R"({"asset": "probes/none.json"})"),
       F + "/A/ContentProbe: field \"asset\": asset \"probes/none.json\" not found"},
      {"asset path leaving the folder", ProbeScene(R"({"asset": "../secret.json"})"),
       F + "/A/ContentProbe: field \"asset\": path \"../secret.json\" leaves the content folder"},
      {"absolute asset path", ProbeScene(R"({"asset": "/etc/passwd"})"),
       F + "/A/ContentProbe: field \"asset\": path \"/etc/passwd\" must be relative to the content folder"},
      {"in-place asset of an unknown type", ProbeScene(R"({"asset": {"type": "Nope"}})"),
       F + "/A/ContentProbe: field \"asset\": unknown type \"Nope\""},
      {"binding to an unknown method", ProbeScene(R"({"onClick": {"target": "c", "method": "Pnig"}})"),
       F + "/A/ContentProbe: field \"onClick\": object \"C\" has no method \"Pnig\""},
      {"binding with the wrong argument", ProbeScene(R"({"onClick": {"target": "c", "method": "Add", "argument": "x"}})"),
       F + "/A/ContentProbe: field \"onClick\": method \"Add\" takes an int, got a string"},
      {"binding without a target", ProbeScene(R"({"onClick": {"method": "Ping"}})"),
       F + "/A/ContentProbe: field \"onClick\": binding calls \"Ping\" but has no target"},
      {"binding with an unknown key", ProbeScene(R"({"onClick": {"target": "c", "metod": "Ping"}})"),
       F + "/A/ContentProbe: field \"onClick\": unknown key \"metod\""},
      {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", F + "/A: layer 40 is out of range 0-31"},
      {"unknown layer name", R"({"objects": [{"name": "A", "layer": "Enemyy"}]})", F + "/A: unknown layer \"Enemyy\""},
      {"bad transform", R"({"objects": [{"name": "A", "transform": {"position": [0, 0], "size": 1}}]})",
       F + "/A: unknown key \"size\""},
      {"transform listed as a component", R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
       F + "/A: the transform is set by \"transform\", not listed as a component"},
      {"missing template", R"({"objects": [{"template": "prefabs/Nope.json"}]})",
       F + "/: asset \"prefabs/Nope.json\" not found"},
      {"string too long", ProbeScene("{\"s\": \"" + std::string(ContentLimits::kMaxStringBytes + 1, 'x') + "\"}"),
       F + "/A/ContentProbe: field \"s\": string longer than 1048576 bytes"},
      {"name too long", R"({"objects": [{"name": ")" + std::string(300, 'n') + R"("}]})",
       F + "/: name longer than 256 bytes"},
      {"list too long", ProbeScene("{\"ints\": [" + std::string(ContentLimits::kMaxListElements * 2, '0').replace(1, std::string::npos, [] {
                          // Builds the rest of the long list. The outer string starts as a run of
                          // zeros, and replace keeps the first one and puts this function's result
                          // in place of all the others.
                          std::string s;
                          // Adds ",0" 100000 times, for i from 1 to 100000. With the zero kept in
                          // front, that makes 100001 elements, one more than allowed.
                          for (std::size_t i = 1; i < ContentLimits::kMaxListElements + 1; ++i) s += ",0";
                          return s;
                        }()) + "]}"),
       F + "/A/ContentProbe: field \"ints\": more than 100000 elements"},
      {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
       F + "malformed JSON at line 2, column 16: syntax error while parsing object key - unexpected ','; expected string literal"},
      {"truncated JSON", "{\"objects\": [", F + "malformed JSON at line 1, column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"nesting deeper than 64 levels", ProbeScene("{\"ints\": " + Nested(70) + "}"),
       F + "nesting deeper than 64 levels at line 1, column 156"},
  };
  // Taken once before the loop, so an object left behind by one case would also show in every case
  // after it.
  std::size_t baseline = World::Current().Objects().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto errors = LoadSceneText(c.scene);
    // Fatal, because errors[0] below may not be read from an empty list.
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared, so the order of checks matters where a case has two
    // faults: "bad transform" has a position of two numbers as well as an unknown key, and the key
    // has to be reported first.
    EXPECT_EQ(errors[0], c.error);
    // The cases also contain sound objects, such as B and C in ProbeScene; a failed load must not
    // leave those in the world either.
    EXPECT_EQ(World::Current().Objects().size(), baseline);
  }
}

TEST_F(ContentErrorsTest, TooManyObjectsStopsTheLoad) {
  std::string scene = "{\"objects\": [";
  // The <= makes one object more than the limit, 100001 in all. An empty {} is a valid object, so
  // the number is the only thing wrong with the scene.
  for (int i = 0; i <= ContentLimits::kMaxObjects; ++i) scene += i ? ",{}" : "{}";
  scene += "]}";
  auto errors = LoadSceneText(scene);
  // Exactly one error: the load stops at the limit and does not report each object beyond it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "content/scenes/T.json: /: more than 100000 objects");
  // The objects within the limit must not remain either.
  EXPECT_TRUE(World::Current().Objects().empty());
}

TEST_F(ContentErrorsTest, FileTooLargeOrMissing) {
  std::vector<ContentError> errors;
  ContentLoader loader(*cache_, errors);
  // The file was never written. The same loader goes on to the next scene and adds to the same
  // error list.
  EXPECT_FALSE(loader.LoadScene("scenes/None.json"));
  // 15 characters of valid JSON followed by 10485760 spaces, so the file is 15 bytes over the
  // limit. Trailing spaces are allowed in JSON, which leaves the size as the only reason to refuse
  // it.
  Write("scenes/Big.json", "{\"objects\": []}" + std::string(ContentLimits::kMaxFileBytes, ' '));
  EXPECT_FALSE(loader.LoadScene("scenes/Big.json"));
  EXPECT_EQ(Shown(errors), (std::vector<std::string>{"content/scenes/None.json: not found",
                                                     "content/scenes/Big.json: file larger than 10485760 bytes"}));
}

TEST_F(ContentErrorsTest, ErrorsInsideAnAssetNameTheAssetFile) {
  // Three ways for an asset to fail: a field of the wrong type, a sound asset of a type the list
  // does not take, and text that ends too early.
  Write("probes/bad.json", R"({"type": "ProbeAsset", "fields": {"speed": "fast"}})");
  Write("probes/other.json", R"({"type": "OtherAsset"})");
  Write("probes/broken.json", "{\"type\": ");
  auto errors = LoadSceneText(ProbeScene(R"({"assets": ["probes/bad.json", "probes/other.json", "probes/broken.json"]})"));
  // Each bad asset gives two messages, first the cause in its own file and then the scene field
  // that uses it, with its position in the list. All three pairs appear, so a bad element does not
  // stop the rest from being read. The cut-off text has 9 characters, hence column 10.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "content/probes/bad.json: field \"speed\": expected a number, got a string",
                        "content/scenes/T.json: /A/ContentProbe: field \"assets[0]\": asset \"probes/bad.json\" has errors",
                        "content/probes/other.json: \"OtherAsset\" is not a ProbeAsset",
                        "content/scenes/T.json: /A/ContentProbe: field \"assets[1]\": asset \"probes/other.json\" has errors",
                        "content/probes/broken.json: malformed JSON at line 1, column 10: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal",
                        "content/scenes/T.json: /A/ContentProbe: field \"assets[2]\": asset \"probes/broken.json\" has errors",
                    }));
}

TEST_F(ContentErrorsTest, EveryErrorOfAFileIsReportedOnce) {
  // Two placements of one broken template report its error once; both bad fields are reported.
  Write("prefabs/Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
  // The broken template comes first, so this also shows that the loader goes on to check the
  // objects after it.
  auto errors = LoadSceneText(R"({"objects": [{"template": "prefabs/Bad.json"}, {"template": "prefabs/Bad.json"},
      {"name": "A", "components": [{"type": "ContentProbe", "fields": {"i": "x", "f": "y"}}]}]})");
  // The template's error stands alone, without a further line for either placement, unlike an
  // asset field, which adds its own "has errors" message. The errors for "i" and "f" follow in the
  // order the scene lists them.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "content/prefabs/Bad.json: /Bad: unknown component \"Nope\"",
                        "content/scenes/T.json: /A/ContentProbe: field \"i\": expected an integer, got a string",
                        "content/scenes/T.json: /A/ContentProbe: field \"f\": expected a number, got a string",
                    }));
}

}  // namespace
}  // namespace sl
