/*
 * Turns character JSON into a CharacterDesc. LoadFile resolves and reads the file and hands the
 * text to Parse, which checks the syntax and lets a Reader fill a fresh description. Reader walks
 * the root sections in a fixed order, colours before the parts that name them, and its helpers
 * check a value's type before converting it. The first problem throws a DescError that Parse turns
 * into false and a message, so a caller gets a complete description or none.
 */
#include "engine/animation/CharacterDesc.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Paths.h"

namespace sl {

using nlohmann::json;

namespace {

// Carries a finished message from Reader::Fail to the catch in Parse.
struct DescError {
  std::string message;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Fills the description it is given while tracking, in where_, the place in the file that messages
// name. A failed read leaves that description half filled, which is why Parse passes a local one.
class Reader {
 public:
  Reader(CharacterDesc& d, std::string source) : d_(d), source_(std::move(source)) {}

  void Read(const json& root) {
    if (!root.is_object()) Fail("the file must be an object");
    AllowKeys(root, {"name", "controller", "applyRootMotion", "colors", "bones", "parts", "props", "points"});
    if (root.contains("name")) d_.name = String(root, "name");
    if (root.contains("controller")) d_.controller = String(root, "controller");
    if (root.contains("applyRootMotion")) {
      if (!root["applyRootMotion"].is_boolean()) Fail("'applyRootMotion' must be true or false");
      d_.applyRootMotion = root["applyRootMotion"].get<bool>();
    }
    if (root.contains("colors")) {
      const json& cs = root["colors"];
      if (!cs.is_object()) Fail("'colors' must be an object of named colours");
      // Entries come in key order, since json's default object is a sorted map, and a colour may
      // name one already in the palette: "b": "a" resolves, while "a": "b" fails as unknown.
      for (auto it = cs.begin(); it != cs.end(); ++it) palette_[it.key()] = ColorValue(it.value(), "colour " + Quote(it.key()));
    }
    if (root.contains("bones")) {
      const json& bs = root["bones"];
      if (!bs.is_object()) Fail("'bones' must be an object of bone positions");
      // Bones not listed keep the default position the description was constructed with.
      for (auto it = bs.begin(); it != bs.end(); ++it) {
        HumanBodyBones b = Bone(it.key());
        d_.bonePositions[static_cast<size_t>(b)] = Vec(it.value(), "bone " + Quote(it.key()));
      }
    }
    if (root.contains("parts")) {
      where_ = "parts";
      const json& ps = List(root, "parts");
      for (const json& p : ps) {
        CharacterPartDesc part = Part(p, true);
        // Unnamed parts sit on the bone object itself, so a bone may have only one; named parts
        // become child objects and are not compared.
        if (part.name.empty()) {
          for (const auto& other : d_.parts)
            if (other.name.empty() && other.bone == part.bone)
              Fail("bone " + Quote(HumanBoneName(part.bone)) + " has two parts without a name");
        }
        d_.parts.push_back(part);
      }
    }
    if (root.contains("props")) {
      for (const json& p : List(root, "props")) d_.props.push_back(Prop(p));
    }
    if (root.contains("points")) {
      where_ = "points";
      for (const json& p : List(root, "points")) d_.points.push_back(Point(p, true));
    }
  }

 private:
  // Joins source, place and reason, as in "soldier.json: parts: part 'Head': unknown shape 'cone'
  // (box, sphere, capsule, cylinder)".
  [[noreturn]] void Fail(const std::string& what) const {
    throw DescError{source_ + ": " + (where_.empty() ? "" : where_ + ": ") + what};
  }
  // Rejects misspelt keys, which would otherwise be ignored and leave a default in place.
  void AllowKeys(const json& j, std::initializer_list<const char*> keys) const {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
        Fail("unknown key " + Quote(it.key()));
  }
  std::string String(const json& j, const char* key) const {
    if (!j.contains(key)) Fail(std::string("missing ") + Quote(key));
    if (!j[key].is_string()) Fail(Quote(key) + " must be a text");
    return j[key].get<std::string>();
  }
  // Call it only after contains(key): operator[] on a const json must not be given a missing key.
  const json& List(const json& j, const char* key) const {
    if (!j[key].is_array()) Fail(Quote(key) + " must be a list");
    return j[key];
  }
  Vector3 Vec(const json& j, const std::string& what) const {
    // The array and size tests come first so that the indexing after them stays in range.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      Fail(what + " must be a list of three numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  }
  Vector3 OptVec(const json& j, const char* key, Vector3 fallback) const {
    return j.contains(key) ? Vec(j[key], Quote(key)) : fallback;
  }
  // Accepts a palette name or 3 or 4 numbers; with three, alpha becomes 1. The numbers are not
  // limited to 0..1.
  Color ColorValue(const json& j, const std::string& what) const {
    if (j.is_string()) {
      auto it = palette_.find(j.get<std::string>());
      if (it == palette_.end()) Fail(what + ": unknown colour " + Quote(j.get<std::string>()));
      return it->second;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(what + " must be a colour name or 3 or 4 numbers");
    for (const json& c : j)
      if (!c.is_number()) Fail(what + " must be a colour name or 3 or 4 numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  }
  HumanBodyBones Bone(const std::string& name) const {
    HumanBodyBones b;
    if (!HumanBoneFromName(name, b)) Fail("unknown bone " + Quote(name));
    return b;
  }

  // Reads one part for a bone (onBone) or a prop. A bone's part must name its bone; a prop's part
  // must not, since it follows the prop.
  CharacterPartDesc Part(const json& p, bool onBone) {
    if (!p.is_object()) Fail("a part must be an object");
    AllowKeys(p, {"name", "bone", "shape", "size", "center", "rotation", "color", "collider", "mass"});
    CharacterPartDesc part;
    if (p.contains("name")) part.name = String(p, "name");
    if (onBone) part.bone = Bone(String(p, "bone"));
    else if (p.contains("bone")) Fail("a prop's part has no bone of its own");
    // Extends the place for the messages below and puts it back at the end: an unnamed Head part
    // reads "parts: part 'Head'", one in a prop "prop 'Gun': part '(own)'".
    const std::string saved = where_;
    where_ += ": part " + Quote(part.name.empty() ? (onBone ? HumanBoneName(part.bone) : std::string("(own)")) : part.name);
    std::string shape = p.contains("shape") ? String(p, "shape") : "box";
    if (shape == "box") part.shape = PrimitiveShape::Box;
    else if (shape == "sphere") part.shape = PrimitiveShape::Sphere;
    else if (shape == "capsule") part.shape = PrimitiveShape::Capsule;
    else if (shape == "cylinder") part.shape = PrimitiveShape::Cylinder;
    else Fail("unknown shape " + Quote(shape) + " (box, sphere, capsule, cylinder)");
    part.size = OptVec(p, "size", Vector3::one);
    if (part.size.x <= 0.0f || part.size.y <= 0.0f || part.size.z <= 0.0f) Fail("size must be above 0 on every axis");
    part.center = OptVec(p, "center", Vector3::zero);
    part.rotation = OptVec(p, "rotation", Vector3::zero);
    if (p.contains("color")) part.color = ColorValue(p["color"], "'color'");
    // Only a bone's own part takes a collider unless told otherwise.
    part.collider = onBone && part.name.empty();
    if (p.contains("collider")) {
      if (!p["collider"].is_boolean()) Fail("'collider' must be true or false");
      part.collider = p["collider"].get<bool>();
    }
    if (p.contains("mass")) {
      // Compared after conversion to float, so a tiny value that rounds to 0 is refused too.
      if (!p["mass"].is_number() || !(p["mass"].get<float>() > 0.0f)) Fail("'mass' must be a number above 0");
      part.mass = p["mass"].get<float>();
    }
    where_ = saved;
    return part;
  }

  CharacterPointDesc Point(const json& p, bool onBone) {
    if (!p.is_object()) Fail("a point must be an object");
    AllowKeys(p, {"name", "bone", "position", "rotation"});
    CharacterPointDesc pt;
    pt.name = String(p, "name");
    if (pt.name.empty()) Fail("a point without a name");
    if (onBone) pt.bone = Bone(String(p, "bone"));
    else if (p.contains("bone")) Fail("point " + Quote(pt.name) + ": a prop's point has no bone of its own");
    pt.position = OptVec(p, "position", Vector3::zero);
    pt.rotation = OptVec(p, "rotation", Vector3::zero);
    return pt;
  }

  CharacterPropDesc Prop(const json& p) {
    // Until the name is read, messages can only say "props"; afterwards they name the prop.
    where_ = "props";
    if (!p.is_object()) Fail("a prop must be an object");
    AllowKeys(p, {"name", "bone", "position", "rotation", "parts", "points"});
    CharacterPropDesc prop;
    prop.name = String(p, "name");
    where_ = "prop " + Quote(prop.name);
    prop.bone = Bone(String(p, "bone"));
    prop.position = OptVec(p, "position", Vector3::zero);
    prop.rotation = OptVec(p, "rotation", Vector3::zero);
    if (p.contains("parts")) {
      for (const json& part : List(p, "parts")) {
        CharacterPartDesc d = Part(part, false);
        d.bone = HumanBodyBones::LastBone;
        // Checked before the push, so the part is not compared with itself.
        if (d.name.empty())
          for (const auto& other : prop.parts)
            if (other.name.empty()) Fail("two parts without a name");
        prop.parts.push_back(d);
      }
    }
    if (p.contains("points"))
      for (const json& pt : List(p, "points")) prop.points.push_back(Point(pt, false));
    where_.clear();
    return prop;
  }

  CharacterDesc& d_;
  std::string source_;
  std::string where_;
  std::map<std::string, Color> palette_;
};

}  // namespace

// Positions are relative to the parent bone, so heights add up along a chain: the head joint is at
// 0.95 + 0.1 + 0.22 + 0.25 + 0.1 = 1.62 and a foot at 0.95 - 0.05 - 0.42 - 0.4 = 0.08.
std::array<Vector3, kHumanBoneCount> CharacterDesc::DefaultBonePositions() {
  using B = HumanBodyBones;
  std::array<Vector3, kHumanBoneCount> p{};
  auto set = [&](B b, Vector3 v) { p[static_cast<size_t>(b)] = v; };
  set(B::Hips, {0, 0.95f, 0});
  set(B::Spine, {0, 0.1f, 0});
  set(B::Chest, {0, 0.22f, 0});
  set(B::Neck, {0, 0.25f, 0});
  set(B::Head, {0, 0.1f, 0});
  set(B::LeftUpperArm, {-0.2f, 0.2f, 0});
  set(B::LeftLowerArm, {0, -0.28f, 0});
  set(B::LeftHand, {0, -0.25f, 0});
  set(B::RightUpperArm, {0.2f, 0.2f, 0});
  set(B::RightLowerArm, {0, -0.28f, 0});
  set(B::RightHand, {0, -0.25f, 0});
  set(B::LeftUpperLeg, {-0.1f, -0.05f, 0});
  set(B::LeftLowerLeg, {0, -0.42f, 0});
  set(B::LeftFoot, {0, -0.4f, 0});
  set(B::RightUpperLeg, {0.1f, -0.05f, 0});
  set(B::RightLowerLeg, {0, -0.42f, 0});
  set(B::RightFoot, {0, -0.4f, 0});
  return p;
}

bool CharacterDesc::Parse(const std::string& jsonText, const std::string& source, CharacterDesc& out,
                          std::string* error) {
  // The false turns exceptions off: bad syntax yields a discarded value instead.
  json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded()) {
    if (error) *error = source + ": not valid JSON";
    return false;
  }
  // Filled apart from `out`, which is assigned only after success and so is unchanged on failure.
  CharacterDesc d;
  d.source = source;
  // DescError brings Reader's own message; json::exception covers errors raised by the library and
  // gets the source put in front.
  try {
    Reader(d, source).Read(root);
  } catch (const DescError& e) {
    if (error) *error = e.message;
    return false;
  } catch (const json::exception& e) {
    if (error) *error = source + ": " + e.what();
    return false;
  }
  out = std::move(d);
  return true;
}

bool CharacterDesc::LoadFile(const std::string& path, CharacterDesc& out, std::string* error) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(Paths::ContentDir()) / p;
  // The resolved path is also the source, so messages show which file was opened.
  const std::string file = p.lexically_normal().generic_string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  // An empty file gives an empty text, which Parse reports as not valid JSON.
  text << in.rdbuf();
  return Parse(text.str(), file, out, error);
}

}  // namespace sl
