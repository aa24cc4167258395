/*
 * Stores a configuration value as a kind tag plus one field per kind, and converts it on reading.
 * The factories set the tag and the matching field, and the other fields keep their defaults. Each
 * typed read switches on the tag, so only the field that belongs to it is consulted. Text is
 * converted at read time by the parsing helpers, which accept the entire string or nothing.
 */
#include "engine/services/RemoteConfigValue.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Format.h"

namespace sl {

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative arguments other than EOF, so a char above 127 must pass
  // through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ParseLong(const std::string& s, int64_t* out) {
  if (s.empty()) return false;
  // strtoll leaves errno alone on success, so a stale error from earlier code would otherwise
  // count as a failed parse.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  // The end pointer must reach the end of the text: "12abc" stops after 2 characters and is
  // refused.
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  *out = v;
  return true;
}

bool ParseDouble(const std::string& s, double* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno == ERANGE || end != s.c_str() + s.size()) return false;
  *out = v;
  return true;
}

int64_t Truncate(double d) {
  if (std::isnan(d)) return 0;
  constexpr double kMax = 9223372036854775807.0;  // rounds up to 2^63
  // Casting a double outside the int64_t range is undefined, so both ends are clamped first. The
  // test includes equality because kMax is 2^63, one more than the largest int64_t.
  if (d >= kMax) return std::numeric_limits<int64_t>::max();
  if (d <= -kMax) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

}  // namespace

RemoteConfigValue RemoteConfigValue::Bool(bool v) {
  RemoteConfigValue r;
  r.kind_ = Kind::Bool;
  r.b_ = v;
  return r;
}

RemoteConfigValue RemoteConfigValue::Int(int64_t v) {
  RemoteConfigValue r;
  r.kind_ = Kind::Int;
  r.i_ = v;
  return r;
}

RemoteConfigValue RemoteConfigValue::Double(double v) {
  RemoteConfigValue r;
  r.kind_ = Kind::Double;
  r.d_ = v;
  return r;
}

RemoteConfigValue RemoteConfigValue::String(std::string v) {
  RemoteConfigValue r;
  r.kind_ = Kind::String;
  r.s_ = std::move(v);
  return r;
}

RemoteConfigValue RemoteConfigValue::WithSource(ValueSource s) const {
  RemoteConfigValue r = *this;
  r.source_ = s;
  return r;
}

bool RemoteConfigValue::BooleanValue() const {
  switch (kind_) {
    case Kind::Bool: return b_;
    case Kind::Int: return i_ != 0;
    case Kind::Double: return d_ != 0.0;
    case Kind::String: {
      std::string l = Lower(s_);
      return l == "true" || l == "1" || l == "yes" || l == "on";
    }
    case Kind::None: break;
  }
  return false;
}

int64_t RemoteConfigValue::LongValue() const {
  switch (kind_) {
    case Kind::Bool: return b_ ? 1 : 0;
    case Kind::Int: return i_;
    case Kind::Double: return Truncate(d_);
    case Kind::String: {
      int64_t v = 0;
      // The integer parse goes first because a double cannot hold every 64-bit integer exactly.
      // "3.7" fails it at the point, then parses as a double and truncates to 3.
      if (ParseLong(s_, &v)) return v;
      double d = 0.0;
      return ParseDouble(s_, &d) ? Truncate(d) : 0;
    }
    case Kind::None: break;
  }
  return 0;
}

double RemoteConfigValue::DoubleValue() const {
  switch (kind_) {
    case Kind::Bool: return b_ ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(i_);
    case Kind::Double: return d_;
    case Kind::String: {
      double d = 0.0;
      return ParseDouble(s_, &d) ? d : 0.0;
    }
    case Kind::None: break;
  }
  return 0.0;
}

std::string RemoteConfigValue::StringValue() const {
  switch (kind_) {
    case Kind::Bool: return b_ ? "true" : "false";
    case Kind::Int: return Str(static_cast<long long>(i_));
    case Kind::Double: return Str(d_);
    case Kind::String: return s_;
    case Kind::None: break;
  }
  return {};
}

bool RemoteConfigValue::operator==(const RemoteConfigValue& o) const {
  // The source takes part in equality, so a default 5 and a remote 5 differ, as do Int 1 and
  // Double 1.0.
  if (kind_ != o.kind_ || source_ != o.source_) return false;
  switch (kind_) {
    case Kind::Bool: return b_ == o.b_;
    case Kind::Int: return i_ == o.i_;
    case Kind::Double: return d_ == o.d_;
    case Kind::String: return s_ == o.s_;
    case Kind::None: return true;
  }
  return false;
}

const char* RemoteConfigValue::KindName(Kind k) {
  switch (k) {
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Double: return "double";
    case Kind::String: return "string";
    case Kind::None: break;
  }
  return "none";
}

}  // namespace sl
