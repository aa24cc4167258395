/*
 * Turns numbers into text, either alone through Str or inside a format string through FormatArgs.
 * FormatArgs copies literal text and, for each placeholder, picks an argument by index and hands
 * it to FormatOne with its spec. Strings come back unchanged, doubles without a spec go through
 * General, and numbers with a spec go through Fixed, which rounds with RoundAway before it trims
 * and pads.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sl {

std::string Str(int v) { return std::to_string(v); }
std::string Str(long long v) { return std::to_string(v); }

namespace {
// Shortest text with at most `digits` significant digits, no trailing zeros, exponent as "E+NN".
std::string General(double v, int digits) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  std::string s = buf;
  auto e = s.find('e');
  if (e != std::string::npos) {
    // printf writes the exponent with a small e, so 1e+20 becomes 1E+20 here.
    s[e] = 'E';
  }
  if (s == "-0") s = "0";
  return s;
}

// Rounds half away from zero to `decimals` places.
double RoundAway(double v, int decimals) {
  double p = std::pow(10.0, decimals);
  double scaled = v * p;
  // Guard against binary noise such as 2.675 * 100 = 267.49999.
  double r = std::floor(std::fabs(scaled) + 0.5 + 1e-9);
  // Only the magnitude was rounded, so the sign is put back here: -2.5 at 0 decimals becomes 3,
  // then -3.
  return std::copysign(r / p, v);
}

// Prints the magnitude with required and optional decimals together, then trims zeros from the
// optional part only. With one required and two optional decimals, 2.5 is first "2.500" and ends
// as "2.5".
std::string Fixed(double v, int decimals, int minInt, int maxOptional) {
  double r = RoundAway(v, decimals + maxOptional);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*f", decimals + maxOptional, std::fabs(r));
  std::string s = buf;
  if (maxOptional > 0) {
    // Strip optional trailing zeros beyond the required decimals.
    size_t dot = s.find('.');
    size_t keep = dot + 1 + static_cast<size_t>(decimals);
    while (s.size() > keep && s.back() == '0') s.pop_back();
    // With no required decimals the point can be left bare: 3 under "0.##" goes from "3.00" to
    // "3." and then "3".
    if (s.back() == '.') s.pop_back();
  }
  size_t intLen = s.find('.');
  if (intLen == std::string::npos) intLen = s.size();
  // A pattern without a required integer digit drops a lone leading zero, so 0.5 under "#.0" gives
  // ".5". A bare "0" stays, or the text would be empty.
  if (minInt == 0 && intLen == 1 && s[0] == '0' && s.size() > 1) {
    s = s.substr(1);
    intLen = 0;
  }
  bool zero = true;
  for (char c : s)
    if (c >= '1' && c <= '9') zero = false;
  std::string out;
  if (r < 0 && !zero) out.push_back('-');
  // Padding follows the sign: -7 under "00" has one integer digit of two, so one zero is added to
  // give "-07".
  for (size_t i = intLen; static_cast<int>(i) < minInt; ++i) out.push_back('0');
  out.append(s);
  return out;
}

std::string Grouped(const std::string& digits) {
  std::string intPart = digits, rest;
  bool neg = !intPart.empty() && intPart[0] == '-';
  if (neg) intPart.erase(0, 1);
  auto dot = intPart.find('.');
  if (dot != std::string::npos) {
    rest = intPart.substr(dot);
    intPart = intPart.substr(0, dot);
  }
  std::string out;
  if (neg) out.push_back('-');
  for (size_t i = 0; i < intPart.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in 1234567 at i = 1 and i =
    // 4, giving 1,234,567.
    if (i > 0 && (intPart.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(intPart[i]);
  }
  out.append(rest);
  return out;
}

std::string FormatOne(const FormatArg& arg, std::string_view spec) {
  if (auto* s = std::get_if<std::string>(&arg)) return *s;
  bool isInt = std::holds_alternative<long long>(arg);
  double v = isInt ? static_cast<double>(std::get<long long>(arg)) : std::get<double>(arg);
  if (spec.empty()) {
    return isInt ? std::to_string(std::get<long long>(arg)) : General(v, 7);
  }
  char kind = spec[0];
  if ((kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n' || kind == 'D' || kind == 'd') &&
      (spec.size() == 1 || std::isdigit(static_cast<unsigned char>(spec[1])))) {
    // For D the number is the minimum of integer digits, so D3 turns 7 into 007. For F and N it is
    // the decimals, 2 when left out.
    int n = spec.size() > 1 ? std::atoi(std::string(spec.substr(1)).c_str()) : (kind == 'D' || kind == 'd' ? 0 : 2);
    if (kind == 'D' || kind == 'd') return Fixed(v, 0, n, 0);
    std::string s = Fixed(v, n, 1, 0);
    return (kind == 'N' || kind == 'n') ? Grouped(s) : s;
  }
  // Custom pattern of '0' (required digit) and '#' (optional digit) around an optional '.'.
  auto dot = spec.find('.');
  std::string_view ip = spec.substr(0, dot);
  std::string_view fp = dot == std::string_view::npos ? std::string_view{} : spec.substr(dot + 1);
  // Only the counts of the pattern characters matter: "00.0#" means two integer digits, one
  // required decimal and one optional.
  int minInt = 0, req = 0, opt = 0;
  for (char c : ip)
    if (c == '0') ++minInt;
  for (char c : fp) {
    if (c == '0') ++req;
    else if (c == '#') ++opt;
  }
  return Fixed(v, req, minInt, opt);
}
}  // namespace

std::string Str(float v) { return General(static_cast<double>(v), 7); }
std::string Str(double v) { return General(v, 15); }

std::string FormatArgs(std::string_view fmt, const std::vector<FormatArg>& args) {
  std::string out;
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    // Doubled braces must be handled before the placeholder case, which would otherwise take the
    // first one as an opening brace.
    if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    size_t close = fmt.find('}', i);
    // Without a closing brace the rest of the text is copied as it stands.
    if (close == std::string_view::npos) {
      out += fmt.substr(i);
      break;
    }
    std::string_view body = fmt.substr(i + 1, close - i - 1);
    auto colon = body.find(':');
    std::string_view idx = body.substr(0, colon);
    std::string_view spec = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
    size_t n = static_cast<size_t>(std::atoi(std::string(idx).c_str()));
    // An index past the last argument adds nothing; a negative one becomes a huge size_t and is
    // dropped the same way.
    if (n < args.size()) out += FormatOne(args[n], spec);
    i = close;
  }
  return out;
}

}  // namespace sl
