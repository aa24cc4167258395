/*
 * Keeps a table from C++ type to a pair of functions, one that parses a JSON value into a field
 * and one that writes it back. ContentContext::SetValue and WriteValue look a type up through Find
 * and call its entry with an untyped address. The table starts with the kinds from BuiltIns;
 * EnsureDefaults adds integers, lists and references on the first Register or Find. A second table
 * holds links, which let callers visit or clear the asset fields of an object by walking its
 * reflected fields.
 */
#include "engine/content/ContentFieldKinds.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/content/AssetCache.h"
#include "engine/content/MethodBinding.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sl {

namespace {

using Kind = ContentFieldKinds::Kind;

// The cast is unchecked: p must point at a T, which holds when the entry was chosen by the field's
// own type.
template <class T>
T& As(void* p) {
  return *static_cast<T*>(p);
}
template <class T>
const T& As(const void* p) {
  return *static_cast<const T*>(p);
}

// Reads n numbers of an array into out; false with the given expectation in the message.
bool ReadFloats(const ContentValue& v, float* out, std::size_t n, const char* expected, ContentContext& ctx) {
  // The length must match exactly. A bad element stops the read with the earlier ones already
  // written, so callers that must not leave a half-read value pass a temporary. For vectors out is
  // &p.x, which relies on the components lying side by side.
  if (!v.isArray() || v.size() != n) return ctx.Fail(std::string("expected ") + expected + ", got " + v.Describe());
  for (std::size_t i = 0; i < n; ++i) {
    ContentContext::FieldScope fs(ctx, "[" + std::to_string(i) + "]");
    if (!ctx.ReadFloat(v[i], out[i])) return false;
  }
  return true;
}

void WriteFloats(ContentWriter& out, std::initializer_list<float> values) {
  out.SetArray();
  for (float f : values) out.Append().SetFloat(f);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha is 1 unless the text has a fourth pair. "#FF8000" has 7 characters, so i runs from 0 to
  // 2 and gives 255/255, 128/255 and 0/255: red 1, green about 0.5, blue 0. out is set only once
  // each pair is valid.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Bool: return "a bool";
    case ArgKind::String: return "a string";
    case ArgKind::Vector3: return "a Vector3";
    case ArgKind::Object: return "an object";
  }
  return "an argument";
}

ArgKind KindOfArgument(const MethodBinding& b) {
  // An object argument lives outside the variant, which then holds monostate; without this test it
  // would pass for no argument.
  if (b.hasObjectArgument) return ArgKind::Object;
  // The numbers are positions in the variant of MethodBinding and must change with the order of
  // its alternatives.
  switch (b.argument.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::Float;
    case 3: return ArgKind::Bool;
    case 4: return ArgKind::String;
    case 5: return ArgKind::Vector3;
    case 6: return ArgKind::Object;
    default: return ArgKind::None;
  }
}

bool ParseArgument(const ContentValue& v, MethodBinding& b, ContentContext& ctx) {
  ContentContext::FieldScope fs(ctx, "argument");
  // Clears all three parts, so a value read earlier cannot survive next to the new one. A missing
  // or null argument then succeeds with none.
  b.argument = std::monostate{};
  b.objectArgument.reset();
  b.hasObjectArgument = false;
  if (!v.valid() || v.isNull()) return true;
  if (bool flag; v.GetBool(flag)) {
    b.argument = flag;
    return true;
  }
  // Tested before isNumber, so 3 is stored as an int and 2.5 as a float.
  if (v.isInteger()) {
    int i = 0;
    if (!ctx.ReadInt(v, i)) return false;
    b.argument = i;
    return true;
  }
  if (v.isNumber()) {
    float f = 0.0f;
    if (!ctx.ReadFloat(v, f)) return false;
    b.argument = f;
    return true;
  }
  if (v.isString()) {
    std::string s;
    if (!ctx.ReadString(v, s)) return false;
    b.argument = std::move(s);
    return true;
  }
  if (v.isArray()) {
    Vector3 p;
    if (!ReadFloats(v, &p.x, 3, "[x, y, z]", ctx)) return false;
    b.argument = p;
    return true;
  }
  if (v.isObject()) {
    if (!ctx.CheckKeys(v, {"object"})) return false;
    b.hasObjectArgument = true;
    ContentValue id = v.Find("object");
    if (!id.valid()) return ctx.Fail("expected {\"object\": id}");
    return ctx.SetValue(id, typeid(ObjectRef<Object>), &b.objectArgument);
  }
  return ctx.Fail("expected a number, a bool, a string, [x, y, z] or {\"object\": id}, got " + v.Describe());
}

bool ParseBinding(const ContentValue& v, void* dst, ContentContext& ctx) {
  auto& b = As<MethodBinding>(dst);
  // Starts from an empty binding, so null clears the field.
  b = MethodBinding{};
  if (v.isNull()) return true;
  if (!v.isObject()) return ctx.Fail("expected {\"target\": id, \"method\": name, \"argument\": value}, got " + v.Describe());
  bool ok = ctx.CheckKeys(v, {"target", "method", "argument"});
  if (ContentValue t = v.Find("target")) {
    ContentContext::FieldScope fs(ctx, "target");
    // Each part is read even when another failed, so one pass reports errors in target, method and
    // argument together.
    ok = ctx.SetValue(t, typeid(ObjectRef<GameObject>), &b.target) && ok;
  }
  if (ContentValue m = v.Find("method")) {
    ContentContext::FieldScope fs(ctx, "method");
    ok = ctx.ReadString(m, b.method) && ok;
  }
  ok = ParseArgument(v.Find("argument"), b, ctx) && ok;
  // The checks below need a complete binding. One without a method name is accepted as it is, even
  // with a target.
  if (!ok || b.method.empty()) return ok;
  GameObject* go = b.target.get();
  if (!go) return ctx.Fail("binding calls " + ContentText::Quote(b.method) + " but has no target");
  const MethodInfo* method = nullptr;
  // The first component that has the method decides, in component order. The target must therefore
  // have its components before the binding is parsed, or the method is not found.
  for (auto& c : go->components())
    if ((method = c->GetType().FindMethod(b.method))) break;
  if (!method)
    return ctx.Fail("object " + ContentText::Quote(go->name()) + " has no method " + ContentText::Quote(b.method));
  ArgKind given = KindOfArgument(b);
  // Int and float stand in for each other: a method that takes a float accepts 3. Any other
  // difference fails, so a method without an argument rejects a given one, and a Vector3 cannot go
  // to an int.
  bool numbers = (method->arg == ArgKind::Int || method->arg == ArgKind::Float) &&
                 (given == ArgKind::Int || given == ArgKind::Float);
  if (given != method->arg && !numbers)
    return ctx.Fail("method " + ContentText::Quote(b.method) + " takes " + ArgKindName(method->arg) + ", got " +
                    ArgKindName(given));
  return true;
}

void WriteBinding(const void* src, ContentWriter& out) {
  const auto& b = As<MethodBinding>(src);
  out.SetObject();
  std::string id = out.IdFor(b.target.get());
  if (id.empty()) out.Member("target").SetNull();
  else out.Member("target").SetString(id);
  out.Member("method").SetString(b.method);
  if (b.hasObjectArgument) {
    std::string oid = out.IdFor(b.objectArgument.get());
    ContentWriter o = out.Member("argument");
    ContentWriter m = o.Member("object");
    if (oid.empty()) m.SetNull();
    else m.SetString(oid);
    return;
  }
  // monostate matches no branch: the member is left out, which ParseArgument reads back as no
  // argument.
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, int>) out.Member("argument").SetInt(a);
        else if constexpr (std::is_same_v<A, float>) out.Member("argument").SetFloat(a);
        else if constexpr (std::is_same_v<A, bool>) out.Member("argument").SetBool(a);
        else if constexpr (std::is_same_v<A, std::string>) out.Member("argument").SetString(a);
        else if constexpr (std::is_same_v<A, Vector3>) {
          ContentWriter w = out.Member("argument");
          WriteFloats(w, {a.x, a.y, a.z});
        }
      },
      b.argument);
}

template <class I>
void RegisterInteger(const char* name) {
  ContentFieldKinds::Register<I>(
      name,
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        long long x = 0;
        if (!v.GetInteger(x)) {
          double d = 0.0;
          if (v.GetDouble(d) && std::floor(d) == d)
            return ctx.Fail("number " + v.Describe() + " is out of range for " + ContentFieldKinds::Find(typeid(I))->name);
          return ctx.Fail("expected an integer, got " + v.Describe());
        }
        // The lower bound is compared signed and the upper one unsigned, so that the limit of an
        // unsigned type is compared correctly. x > 0 guards the unsigned cast: without it -5 would
        // turn into a huge number and fail for an int. For a byte, -1 fails the first test and 300
        // the second.
        if (x < static_cast<long long>(std::numeric_limits<I>::min()) ||
            (x > 0 && static_cast<unsigned long long>(x) > static_cast<unsigned long long>(std::numeric_limits<I>::max())))
          return ctx.Fail("number " + v.Describe() + " is out of range for " + ContentFieldKinds::Find(typeid(I))->name);
        As<I>(dst) = static_cast<I>(x);
        return true;
      },
      [](const void* src, ContentWriter& out) { out.SetInt(static_cast<long long>(As<I>(src))); });
}

std::unordered_map<std::type_index, Kind> BuiltIns();

std::unordered_map<std::type_index, Kind>& Table() {
  // Built on first use, so kinds can be registered from static initialisers in other files
  // whatever their order.
  static std::unordered_map<std::type_index, Kind> table = BuiltIns();
  return table;
}

// Fills a local map and must not call Register or Find: those reach Table, whose static is still
// being initialised at this point.
std::unordered_map<std::type_index, Kind> BuiltIns() {
  std::unordered_map<std::type_index, Kind> t;
  auto add = [&t](std::type_index type, std::string name, ContentFieldKinds::Parse p, ContentFieldKinds::Write w) {
    t[type] = Kind{std::move(name), std::move(p), std::move(w)};
  };
  add(typeid(float), "a float",
      [](const ContentValue& v, void* dst, ContentContext& ctx) { return ctx.ReadFloat(v, As<float>(dst)); },
      [](const void* src, ContentWriter& out) { out.SetFloat(As<float>(src)); });
  add(typeid(double), "a double",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        if (!v.GetDouble(As<double>(dst))) return ctx.Fail("expected a number, got " + v.Describe());
        return true;
      },
      [](const void* src, ContentWriter& out) { out.SetDouble(As<double>(src)); });
  add(typeid(bool), "a bool",
      [](const ContentValue& v, void* dst, ContentContext& ctx) { return ctx.ReadBool(v, As<bool>(dst)); },
      [](const void* src, ContentWriter& out) { out.SetBool(As<bool>(src)); });
  add(typeid(std::string), "a string",
      [](const ContentValue& v, void* dst, ContentContext& ctx) { return ctx.ReadString(v, As<std::string>(dst)); },
      [](const void* src, ContentWriter& out) { out.SetString(As<std::string>(src)); });
  add(typeid(Vector2), "a Vector2",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        // Read into a temporary, so a bad element leaves the field with its old value.
        Vector2 p;
        if (!ReadFloats(v, &p.x, 2, "[x, y]", ctx)) return false;
        As<Vector2>(dst) = p;
        return true;
      },
      [](const void* src, ContentWriter& out) {
        auto& p = As<Vector2>(src);
        WriteFloats(out, {p.x, p.y});
      });
  add(typeid(Vector3), "a Vector3",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        Vector3 p;
        if (!ReadFloats(v, &p.x, 3, "[x, y, z]", ctx)) return false;
        As<Vector3>(dst) = p;
        return true;
      },
      [](const void* src, ContentWriter& out) {
        auto& p = As<Vector3>(src);
        WriteFloats(out, {p.x, p.y, p.z});
      });
  add(typeid(Quaternion), "a Quaternion",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        const char* expected = "Euler angles [x, y, z] or a quaternion [x, y, z, w]";
        if (!v.isArray() || (v.size() != 3 && v.size() != 4))
          return ctx.Fail(std::string("expected ") + expected + ", got " + v.Describe());
        float c[4] = {0, 0, 0, 1};
        if (!ReadFloats(v, c, v.size(), expected, ctx)) return false;
        // Three numbers are angles and four are the quaternion itself, so the length alone picks
        // the reading. The writer below gives four, even for a value that was read from angles.
        if (v.size() == 3) {
          As<Quaternion>(dst) = Quaternion::Euler(c[0], c[1], c[2]);
          return true;
        }
        // Summed in double, where squares of large floats do not overflow: 1e30 squared is beyond
        // a float's range.
        double len = std::sqrt(double(c[0]) * c[0] + double(c[1]) * c[1] + double(c[2]) * c[2] + double(c[3]) * c[3]);
        if (!(len > 1e-6) || !std::isfinite(len)) return ctx.Fail("quaternion of zero or unbounded length");
        // A unit quaternion stays exactly as written; others are normalised.
        if (std::fabs(len - 1.0) < 1e-5) len = 1.0;
        // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. For [0, 0, 0.7071068, 0.7071068] the
        // length is 1 to within 1e-5, so the division is by 1 and the digits stay.
        As<Quaternion>(dst) = Quaternion(float(c[0] / len), float(c[1] / len), float(c[2] / len), float(c[3] / len));
        return true;
      },
      [](const void* src, ContentWriter& out) {
        auto& q = As<Quaternion>(src);
        WriteFloats(out, {q.x, q.y, q.z, q.w});
      });
  add(typeid(Color), "a Color",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        const char* expected = "[r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
        if (const std::string* s = v.GetString()) {
          if (!ParseHexColor(*s, As<Color>(dst))) return ctx.Fail("bad colour " + ContentText::Quote(*s) + " (expected " + expected + ")");
          return true;
        }
        if (!v.isArray() || (v.size() != 3 && v.size() != 4))
          return ctx.Fail(std::string("expected ") + expected + ", got " + v.Describe());
        // Alpha stays 1 when only three numbers are given. Components are not limited to 0-1.
        float c[4] = {0, 0, 0, 1};
        if (!ReadFloats(v, c, v.size(), expected, ctx)) return false;
        As<Color>(dst) = Color(c[0], c[1], c[2], c[3]);
        return true;
      },
      [](const void* src, ContentWriter& out) {
        auto& c = As<Color>(src);
        WriteFloats(out, {c.r, c.g, c.b, c.a});
      });
  add(typeid(LayerMask), "a LayerMask",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        // A number is the mask itself, not a layer: 8 means layer 3 alone.
        if (v.isNumber()) return ctx.ReadInt(v, As<LayerMask>(dst).value);
        if (!v.isArray()) return ctx.Fail("expected a mask (an integer) or a list of layer names, got " + v.Describe());
        if (v.size() > 32) return ctx.Fail("more than 32 layer names");
        int mask = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
          ContentContext::FieldScope fs(ctx, "[" + std::to_string(i) + "]");
          std::string name;
          if (!ctx.ReadString(v[i], name)) return false;
          int layer = LayerMask::NameToLayer(name);
          if (layer < 0) return ctx.Fail("unknown layer " + ContentText::Quote(name));
          // A layer at 8 sets bit 8, so a list with it alone gives 256. A repeated name sets the
          // same bit again.
          mask |= 1 << layer;
        }
        As<LayerMask>(dst).value = mask;
        return true;
      },
      [](const void* src, ContentWriter& out) { out.SetInt(As<LayerMask>(src).value); });
  add(typeid(MethodBinding), "a MethodBinding", ParseBinding, WriteBinding);
  add(typeid(std::vector<bool>), "a list of bools",
      [](const ContentValue& v, void* dst, ContentContext& ctx) {
        if (!v.isArray()) return ctx.Fail("expected an array, got " + v.Describe());
        if (v.size() > ContentLimits::kMaxListElements)
          return ctx.Fail("more than " + std::to_string(ContentLimits::kMaxListElements) + " elements");
        std::vector<bool> list(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
          ContentContext::FieldScope fs(ctx, "[" + std::to_string(i) + "]");
          // vector<bool> hands out proxies, not bool references, so ReadBool needs a real bool to
          // write to.
          bool b = false;
          if (!ctx.ReadBool(v[i], b)) return false;
          list[i] = b;
        }
        As<std::vector<bool>>(dst) = std::move(list);
        return true;
      },
      [](const void* src, ContentWriter& out) {
        out.SetArray();
        for (bool b : As<std::vector<bool>>(src)) out.Append().SetBool(b);
      });
  return t;
}

}  // namespace

void ContentFieldKinds::Register(std::type_index type, std::string name, Parse parse, Write write) {
  // The defaults go in first, so a registration for one of their types replaces the default and is
  // not overwritten by it later.
  EnsureDefaults();
  Table()[type] = Kind{std::move(name), std::move(parse), std::move(write)};
}

const ContentFieldKinds::Kind* ContentFieldKinds::Find(std::type_index type) {
  EnsureDefaults();
  auto& table = Table();
  auto it = table.find(type);
  // The pointer stays valid while other kinds are added, since unordered_map does not move its
  // elements; registering the same type again changes what it points at.
  return it == table.end() ? nullptr : &it->second;
}

void ContentFieldKinds::EnsureDefaults() {
  static bool done = false;
  if (done) return;
  // Set before the calls, because Register calls this function again and would otherwise recurse
  // without end.
  done = true;
  RegisterInteger<int>("an int");
  RegisterInteger<unsigned>("an unsigned int");
  RegisterInteger<long long>("a long long");
  // Where std::int64_t is long long, this replaces the entry above, and messages then say "an
  // int64".
  RegisterInteger<std::int64_t>("an int64");
  RegisterInteger<std::uint8_t>("a byte");
  RegisterList<int>();
  RegisterList<float>();
  RegisterList<double>();
  RegisterList<std::string>();
  RegisterList<Vector2>();
  RegisterList<Vector3>();
  RegisterList<Quaternion>();
  RegisterList<Color>();
  RegisterList<MethodBinding>();
  RegisterRef<GameObject>();
  RegisterRef<Transform>();
  RegisterRef<Component>();
  RegisterRef<Object>();
}

namespace {
std::unordered_map<std::type_index, ContentFieldKinds::Link>& Links() {
  static std::unordered_map<std::type_index, ContentFieldKinds::Link> links;
  return links;
}
}  // namespace

void ContentFieldKinds::RegisterLink(std::type_index type, Link link) { Links()[type] = std::move(link); }

// Each field whose type has a link is passed by address to that link, together with fn; fields of
// other types are skipped.
void ContentFieldKinds::ForEachAssetLink(Object* obj, const LinkVisitor& fn) {
  auto& links = Links();
  for (const FieldInfo* f : obj->GetType().AllFields())
    if (auto it = links.find(f->type); it != links.end()) it->second.each(f->address(obj), fn);
}

void ContentFieldKinds::ClearAssetLinks(Object* obj) {
  auto& links = Links();
  for (const FieldInfo* f : obj->GetType().AllFields())
    if (auto it = links.find(f->type); it != links.end()) it->second.clear(f->address(obj));
}

bool ContentFieldKinds::WriteValue(std::type_index type, const void* src, ContentWriter& out) {
  const Kind* kind = Find(type);
  if (!kind) {
    out.SetNull();
    return false;
  }
  kind->write(src, out);
  return true;
}

void ContentFieldKinds::WriteFields(const Object* obj, ContentWriter& out) {
  out.SetObject();
  auto* o = const_cast<Object*>(obj);
  for (const FieldInfo* f : obj->GetType().AllFields()) {
    const void* addr = f->address(o);
    if (f->enumInfo) {
      int v = 0;
      // Reads the same widths as SetEnum writes. The signed types keep the sign: a one-byte enum
      // with the byte 255 gives -1.
      switch (f->enumSize) {
        case 1: { int8_t x; std::memcpy(&x, addr, 1); v = x; break; }
        case 2: { int16_t x; std::memcpy(&x, addr, 2); v = x; break; }
        case 8: { int64_t x; std::memcpy(&x, addr, 8); v = static_cast<int>(x); break; }
        default: { int32_t x; std::memcpy(&x, addr, 4); v = x; break; }
      }
      out.Member(f->name).SetString(f->enumInfo->NameOf(v));
    } else if (Find(f->type)) {
      // A field without a kind is left out, not written as null, since SetFields could not read it
      // back.
      ContentWriter m = out.Member(f->name);
      WriteValue(f->type, addr, m);
    }
  }
}

bool ContentFieldKinds::ParseAsset(const ContentValue& value, std::type_index type, std::shared_ptr<void>& out,
                                   ContentContext& ctx) {
  // Cleared first, so null means no asset and a failed load does not leave the old one. out
  // carries no type: the caller must cast it to the one it asked for.
  out.reset();
  if (value.isNull()) return true;
  if (value.isObject()) {
    out = ctx.assets().LoadInline(type, value, ctx);
    return out != nullptr;
  }
  const std::string* path = value.GetString();
  if (!path) return ctx.Fail("expected an asset path (a string), an asset written in place or null, got " + value.Describe());
  out = ctx.assets().Load(type, *path, ctx);
  return out != nullptr;
}

}  // namespace sl
