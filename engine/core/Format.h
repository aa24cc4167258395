#pragma once
// Number texts as the game shows them: integers in plain decimal, floats in their shortest form
// of at most 7 significant digits without a trailing ".0", and composite formats such as
// "{0:00}" (zero-padded, rounded half away from zero), "{0:0.0}", "{1}".
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sl {

std::string Str(int v);
std::string Str(long long v);
std::string Str(float v);
std::string Str(double v);
inline std::string Str(const std::string& s) { return s; }
inline std::string Str(const char* s) { return s; }
inline std::string Str(bool b) { return b ? "True" : "False"; }

using FormatArg = std::variant<long long, double, std::string>;

// Composite formatting: "{index}" or "{index:spec}", spec "0", "00", "0.0", "0.##", "F2", "D3", "N0".
std::string FormatArgs(std::string_view fmt, const std::vector<FormatArg>& args);

namespace detail {
inline FormatArg ToFormatArg(int v) { return static_cast<long long>(v); }
inline FormatArg ToFormatArg(long long v) { return v; }
inline FormatArg ToFormatArg(float v) { return static_cast<double>(v); }
inline FormatArg ToFormatArg(double v) { return v; }
inline FormatArg ToFormatArg(const std::string& v) { return v; }
inline FormatArg ToFormatArg(const char* v) { return std::string(v); }
}  // namespace detail

template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
  return FormatArgs(fmt, {detail::ToFormatArg(args)...});
}

}  // namespace sl
