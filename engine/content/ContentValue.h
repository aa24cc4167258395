#pragma once
// A read-only view of one JSON value inside a ContentDocument. Every accessor is safe on any
// value: a missing member or a wrong type reads as an invalid view or a false result.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sl {

class ContentValue {
 public:
  ContentValue() = default;

  // False for the view of a missing member or element.
  bool valid() const { return json_ != nullptr; }
  explicit operator bool() const { return valid(); }

  bool isNull() const;
  bool isBool() const;
  bool isNumber() const;
  // A number written without fraction or exponent.
  bool isInteger() const;
  bool isString() const;
  bool isArray() const;
  bool isObject() const;

  bool GetBool(bool& out) const;
  // Any number.
  bool GetDouble(double& out) const;
  // An integer, or a number with an integral value, that fits a long long.
  bool GetInteger(long long& out) const;
  // The string, or nullptr when this is not a string.
  const std::string* GetString() const;

  // Elements of an array or members of an object; 0 otherwise.
  std::size_t size() const;
  // The element at i of an array; invalid when out of range or not an array.
  ContentValue operator[](std::size_t i) const;
  // The member of an object; invalid when absent or not an object.
  ContentValue Find(std::string_view key) const;
  // Calls fn for every member of an object, in file order.
  void ForEachMember(const std::function<void(const std::string& key, const ContentValue& value)>& fn) const;

  // True when both views show the very same value of the same document.
  bool SameAs(const ContentValue& o) const { return json_ == o.json_; }

  // What the value is, for messages: "null", "true", "12.5", "a string", "an array", "an object".
  std::string Describe() const;
  // The value as compact JSON text (long texts cut short).
  std::string ToText(std::size_t maxBytes = 200) const;

 private:
  friend class ContentDocument;
  explicit ContentValue(const void* json) : json_(json) {}
  const void* json_ = nullptr;
};

}  // namespace sl
