/*
 * Turns JSON values into C++ values and records what goes wrong on the way. SetFields finds each
 * member of a JSON object by reflection and passes it to SetEnum or, through SetValue, to the
 * parser of its field kind, which can call back into the typed reads here. Failures go through
 * Fail, which adds the file, location and field path, and on to FailIn, which writes to an error
 * list that several contexts can share. FieldScope objects on the stack keep the field path in
 * step with the value being read.
 */
#include "engine/content/ContentContext.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/content/AssetCache.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentText.h"
#include "engine/core/Reflection.h"

namespace sl {

ContentContext::ContentContext(AssetCache& assets, std::vector<ContentError>& errors, std::string file,
                               ContentScope* scope)
    : assets_(assets), errors_(errors), file_(std::move(file)), scope_(scope) {}

std::string ContentContext::shownFile() const { return assets_.Shown(file_); }

// Scopes must end in reverse order of creation, since the destructor drops the last segment,
// whichever that is; stack variables do this by themselves.
ContentContext::FieldScope::FieldScope(ContentContext& ctx, std::string segment) : ctx_(ctx) {
  ctx_.fields_.push_back(std::move(segment));
}
ContentContext::FieldScope::~FieldScope() { ctx_.fields_.pop_back(); }

std::string ContentContext::fieldPath() const {
  std::string out;
  for (auto& s : fields_) {
    // "waves", "[0]", "size" gives waves[0].size: an index joins directly, a name after a dot.
    if (!out.empty() && !s.empty() && s.front() != '[') out += '.';
    out += s;
  }
  return out;
}

bool ContentContext::full() const { return errors_.size() >= ContentLimits::kMaxErrors; }

// Repeats are dropped, as one broken file can be reached from several places. The error that fills
// the list is followed by a closing note, so with a limit of 3 the list ends at 4 entries; full()
// then stays true and later errors are ignored.
void ContentContext::FailIn(const std::string& shownFile, const std::string& location, const std::string& message) {
  ContentError e{shownFile, location, message};
  if (full()) return;
  for (auto& old : errors_)
    if (old == e) return;
  errors_.push_back(std::move(e));
  if (full()) errors_.push_back({shownFile, "", "too many errors; stopped"});
}

bool ContentContext::Fail(const std::string& message) {
  std::string field = fieldPath();
  FailIn(shownFile(), location_, field.empty() ? message : "field " + ContentText::Quote(field) + ": " + message);
  return false;
}

bool ContentContext::Resolve(const std::string& id, ContentTarget& out) {
  if (!scope_) return Fail("assets cannot refer to scene objects (reference " + ContentText::Quote(id) + ")");
  std::string error;
  if (!scope_->Resolve(id, out, error)) return Fail(error);
  return true;
}

// dst must point at a live object of exactly this type: the built-in parsers cast the untyped
// pointer without a check.
bool ContentContext::SetValue(const ContentValue& value, std::type_index type, void* dst) {
  const ContentFieldKinds::Kind* kind = ContentFieldKinds::Find(type);
  if (!kind) return Fail("content cannot set a field of this type");
  return kind->parse(value, dst, *this);
}

bool ContentContext::SetEnum(const ContentValue& value, const EnumInfo& info, int size, void* dst) {
  std::string names;
  for (auto& [n, v] : info.values) names += (names.empty() ? "" : ", ") + n;
  const std::string* s = value.GetString();
  if (!s) return Fail("expected one of " + names + ", got " + value.Describe());
  int v = 0;
  if (!info.ValueOf(*s, v)) return Fail("unknown value " + ContentText::Quote(*s) + " (expected one of " + names + ")");
  // Writes as many bytes as the enum occupies; a wider write would spill into the next field.
  // Sizes other than 1, 2 and 8 are taken as 4.
  switch (size) {
    case 1: { auto x = static_cast<int8_t>(v); std::memcpy(dst, &x, 1); break; }
    case 2: { auto x = static_cast<int16_t>(v); std::memcpy(dst, &x, 2); break; }
    case 8: { auto x = static_cast<int64_t>(v); std::memcpy(dst, &x, 8); break; }
    default: { auto x = static_cast<int32_t>(v); std::memcpy(dst, &x, 4); break; }
  }
  return true;
}

bool ContentContext::SetFields(const ContentValue& fields, Object* obj) {
  if (!fields.isObject()) return Fail("expected an object of fields, got " + fields.Describe());
  const TypeInfo& type = obj->GetType();
  bool ok = true;
  fields.ForEachMember([&](const std::string& key, const ContentValue& v) {
    // Once the list is full, the remaining fields are left as they are.
    if (full()) return;
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      ok = Fail("unknown field " + ContentText::Quote(key));
      return;
    }
    FieldScope fs(*this, key);
    void* addr = f->address(obj);
    // The call stands left of && so that it runs even after an earlier field failed; one pass then
    // reports every bad field until the list is full.
    if (f->enumInfo) ok = SetEnum(v, *f->enumInfo, f->enumSize, addr) && ok;
    else ok = SetValue(v, f->type, addr) && ok;
  });
  return ok;
}

bool ContentContext::CheckKeys(const ContentValue& object, std::initializer_list<std::string_view> allowed) {
  bool ok = true;
  object.ForEachMember([&](const std::string& key, const ContentValue&) {
    for (auto a : allowed)
      if (key == a) return;
    ok = Fail("unknown key " + ContentText::Quote(key));
  });
  return ok;
}

bool ContentContext::ReadString(const ContentValue& value, std::string& out) {
  const std::string* s = value.GetString();
  if (!s) return Fail("expected a string, got " + value.Describe());
  if (s->size() > ContentLimits::kMaxStringBytes)
    return Fail("string longer than " + std::to_string(ContentLimits::kMaxStringBytes) + " bytes");
  out = *s;
  return true;
}

bool ContentContext::ReadFloat(const ContentValue& value, float& out) {
  double d = 0.0;
  if (!value.GetDouble(d)) return Fail("expected a number, got " + value.Describe());
  // Tested before the cast, because converting a double beyond the float range is undefined: 1e39
  // fails here.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return Fail("number " + value.Describe() + " is out of range for a float");
  out = static_cast<float>(d);
  return true;
}

bool ContentContext::ReadInt(const ContentValue& value, int& out) {
  long long v = 0;
  if (!value.GetInteger(v)) {
    // GetInteger also fails for whole numbers too large for long long. 1e30 is therefore called
    // out of range, while 1.5 falls through to the message about an integer.
    if (value.isNumber()) {
      double d = 0.0;
      if (value.GetDouble(d) && std::floor(d) == d) return Fail("number " + value.Describe() + " is out of range for an int");
    }
    return Fail("expected an integer, got " + value.Describe());
  }
  // 3000000000 fits a long long but not an int, and stops here.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return Fail("number " + value.Describe() + " is out of range for an int");
  out = static_cast<int>(v);
  return true;
}

bool ContentContext::ReadBool(const ContentValue& value, bool& out) {
  if (!value.GetBool(out)) return Fail("expected true or false, got " + value.Describe());
  return true;
}

}  // namespace sl
