/*
 * Reads JSON through typed checks, so that a mismatch becomes a false result or an empty view. A
 * view is a bare pointer into a parsed tree, which must outlive it and stay unchanged. Lookups
 * hand out further views into the same tree, and the ordered JSON type is what keeps members in
 * file order.
 */
#include "engine/content/ContentValue.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace sl {

using Json = nlohmann::ordered_json;

namespace {
// The cast relies on each view having been made from a pointer to this exact JSON type.
const Json& J(const void* p) { return *static_cast<const Json*>(p); }
}  // namespace

bool ContentValue::isNull() const { return json_ && J(json_).is_null(); }
bool ContentValue::isBool() const { return json_ && J(json_).is_boolean(); }
bool ContentValue::isNumber() const { return json_ && J(json_).is_number(); }
bool ContentValue::isInteger() const { return json_ && J(json_).is_number_integer(); }
bool ContentValue::isString() const { return json_ && J(json_).is_string(); }
bool ContentValue::isArray() const { return json_ && J(json_).is_array(); }
bool ContentValue::isObject() const { return json_ && J(json_).is_object(); }

bool ContentValue::GetBool(bool& out) const {
  if (!isBool()) return false;
  out = J(json_).get_ref<const Json::boolean_t&>();
  return true;
}

bool ContentValue::GetDouble(double& out) const {
  if (!isNumber()) return false;
  const Json& j = J(json_);
  // The library counts unsigned numbers as integers too, so this test must come first; otherwise
  // values above 2^63 - 1 would be read as negative.
  if (j.is_number_unsigned()) out = static_cast<double>(j.get_ref<const Json::number_unsigned_t&>());
  else if (j.is_number_integer()) out = static_cast<double>(j.get_ref<const Json::number_integer_t&>());
  else out = j.get_ref<const Json::number_float_t&>();
  // A non-finite number gives false, but out has already been written by then.
  return std::isfinite(out);
}

// Accepts 3 and 3.0, which both give 3, but not 2.5. On failure out keeps its old value.
bool ContentValue::GetInteger(long long& out) const {
  if (!isNumber()) return false;
  const Json& j = J(json_);
  if (j.is_number_unsigned()) {
    auto u = j.get_ref<const Json::number_unsigned_t&>();
    if (u > static_cast<Json::number_unsigned_t>(std::numeric_limits<long long>::max())) return false;
    out = static_cast<long long>(u);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get_ref<const Json::number_integer_t&>();
    return true;
  }
  double d = j.get_ref<const Json::number_float_t&>();
  // Integral values inside the range a long long holds exactly enough (|d| < 2^63).
  if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) >= 9.2233720368547758e18) return false;
  // The range check has to precede this cast, because converting a double that does not fit is
  // undefined.
  out = static_cast<long long>(d);
  return true;
}

const std::string* ContentValue::GetString() const {
  if (!isString()) return nullptr;
  return &J(json_).get_ref<const Json::string_t&>();
}

std::size_t ContentValue::size() const {
  if (!json_) return 0;
  const Json& j = J(json_);
  // The library reports size 1 for a plain number or string, hence the type test.
  return j.is_array() || j.is_object() ? j.size() : 0;
}

ContentValue ContentValue::operator[](std::size_t i) const {
  // The library does not check the index of a const array, so the bound is tested here.
  if (!isArray() || i >= J(json_).size()) return {};
  return ContentValue(&J(json_)[i]);
}

ContentValue ContentValue::Find(std::string_view key) const {
  if (!isObject()) return {};
  const Json& j = J(json_);
  // Members of the ordered type are searched one after another, so a lookup costs more as the
  // object grows.
  auto it = j.find(key);
  if (it == j.end()) return {};
  return ContentValue(&*it);
}

void ContentValue::ForEachMember(const std::function<void(const std::string&, const ContentValue&)>& fn) const {
  if (!isObject()) return;
  for (auto it = J(json_).begin(); it != J(json_).end(); ++it) fn(it.key(), ContentValue(&it.value()));
}

std::string ContentValue::Describe() const {
  if (!json_) return "nothing";
  const Json& j = J(json_);
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return ToText(40);
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

std::string ContentValue::ToText(std::size_t maxBytes) const {
  if (!json_) return "";
  // Invalid UTF-8 is replaced, where the default handler would throw. The whole value is written
  // out before the cut, so maxBytes limits the result and not the work.
  std::string s = J(json_).dump(-1, ' ', false, Json::error_handler_t::replace);
  if (s.size() > maxBytes) s = s.substr(0, maxBytes) + "...";
  return s;
}

}  // namespace sl
