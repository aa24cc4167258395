#pragma once
// Strict readers of option values: plain decimal numbers only (no hex, octal, "nan" or "inf"),
// within the option's range, and lists without empty items. Each returns false with a reason.
#include <cstdint>
#include <string>
#include <vector>

namespace sl {

class OptionValues {
 public:
  // A whole number in [lo, hi].
  static bool Integer(const std::string& text, long long lo, long long hi, long long& out, std::string& why);
  // A whole number of 0 or more that fits 64 bits.
  static bool Unsigned64(const std::string& text, uint64_t& out, std::string& why);
  // A finite decimal number in [lo, hi]; loOpen excludes lo itself.
  static bool Number(const std::string& text, double lo, double hi, bool loOpen, double& out, std::string& why);
  // Comma-separated whole numbers, each in [lo, hi].
  static bool IntegerList(const std::string& text, int lo, int hi, std::vector<int>& out, std::string& why);
};

}  // namespace sl
