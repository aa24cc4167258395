#pragma once
// One remote-configuration value: a bool, a 64-bit integer, a double or a text, with where it
// came from. Every typed read converts; a value that is absent reads false, 0, 0.0 and "".
#include <cstdint>
#include <string>

namespace sl {

// Where a value comes from: nowhere (absent key), the in-app defaults, or the activated fetch.
enum class ValueSource { Static, Default, Remote };

class RemoteConfigValue {
 public:
  enum class Kind { None, Bool, Int, Double, String };

  RemoteConfigValue() = default;
  static RemoteConfigValue Bool(bool v);
  static RemoteConfigValue Int(int64_t v);
  static RemoteConfigValue Double(double v);
  static RemoteConfigValue String(std::string v);

  Kind kind() const { return kind_; }
  ValueSource source() const { return source_; }
  RemoteConfigValue WithSource(ValueSource s) const;

  // Numbers are true when non-zero; texts when "true", "1", "yes" or "on" (any case).
  bool BooleanValue() const;
  // Doubles truncate towards zero (clamped to the 64-bit range, NaN reads 0); texts parse as a
  // whole decimal integer or read 0.
  int64_t LongValue() const;
  // Texts parse as a whole decimal number or read 0.
  double DoubleValue() const;
  // Bools read "true"/"false"; numbers in plain decimal, doubles in their shortest form.
  std::string StringValue() const;

  bool operator==(const RemoteConfigValue& o) const;

  // The kind's name as configuration files spell it: "bool", "int", "double", "string".
  static const char* KindName(Kind k);

 private:
  Kind kind_ = Kind::None;
  ValueSource source_ = ValueSource::Static;
  bool b_ = false;
  int64_t i_ = 0;
  double d_ = 0.0;
  std::string s_;
};

}  // namespace sl
