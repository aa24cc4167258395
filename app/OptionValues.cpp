/*
 * Converts option text to numbers, taking the whole text or nothing. Each number reader checks the
 * shape of the text first, converts it with std::from_chars and then looks at the range, so a
 * typing error and a value out of bounds give different messages. The output is written only on
 * success; on failure, why holds the reason.
 */
#include "app/OptionValues.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Format.h"

namespace sl {

namespace {

// False when no character is left at from, which refuses both an empty text and a lone minus sign.
// The cast matters because isdigit is undefined for negative char values.
bool AllDigits(const std::string& s, std::size_t from) {
  if (from >= s.size()) return false;
  for (std::size_t i = from; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Digits, a point and digits, and an exponent: what a person types for a number.
bool LooksDecimal(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // Counts digits on both sides of the point together, so ".5" and "5." pass while "." and "-" do
  // not.
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // An exponent needs digits up to the end of the text: "1e-3" passes, "1e" and "1e5x" fail.
    return AllDigits(s, i);
  }
  return i == s.size();
}

std::string Range(double lo, double hi, bool loOpen) {
  return (loOpen ? "above " + Str(lo) : Str(lo)) + " to " + Str(hi);
}

}  // namespace

bool OptionValues::Integer(const std::string& text, long long lo, long long hi, long long& out, std::string& why) {
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (!AllDigits(text, start)) {
    why = "\"" + text + "\" is not a whole number";
    return false;
  }
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // On overflow from_chars leaves v at 0, which could lie inside the range, so the error code has
  // to be tested as well.
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
    why = text + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = v;
  return true;
}

bool OptionValues::Unsigned64(const std::string& text, uint64_t& out, std::string& why) {
  if (!AllDigits(text, 0)) {
    why = "\"" + text + "\" is not a whole number of 0 or more";
    return false;
  }
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) {
    why = text + " does not fit 64 bits (at most 18446744073709551615)";
    return false;
  }
  out = v;
  return true;
}

bool OptionValues::Number(const std::string& text, double lo, double hi, bool loOpen, double& out, std::string& why) {
  if (!LooksDecimal(text)) {
    why = "\"" + text + "\" is not a number";
    return false;
  }
  double v = 0.0;
  // from_chars does not take the leading plus that LooksDecimal allows. Reading text[0] is fine
  // here because an empty text has already been refused.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi ||
      (loOpen && v == lo)) {
    why = text + " is outside " + Range(lo, hi, loOpen);
    return false;
  }
  out = v;
  return true;
}

bool OptionValues::IntegerList(const std::string& text, int lo, int hi, std::vector<int>& out, std::string& why) {
  std::vector<int> items;
  std::size_t start = 0;
  // Items are numbered from 1 for the messages. "1,,3" stops at item 2, and the trailing comma of
  // "1,2," makes an empty item 3.
  for (int n = 1;; ++n) {
    std::size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.empty()) {
      why = "item " + std::to_string(n) + " of \"" + text + "\" is empty";
      return false;
    }
    long long v = 0;
    if (!Integer(item, lo, hi, v, why)) {
      why = "item " + std::to_string(n) + ": " + why;
      return false;
    }
    items.push_back(static_cast<int>(v));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Replaces the caller's list only after the last item has passed.
  out = std::move(items);
  return true;
}

}  // namespace sl
