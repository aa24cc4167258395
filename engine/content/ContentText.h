#pragma once
// Small text helpers of the content room: quoting for messages and content paths.
#include <string>
#include <string_view>

namespace sl {

class ContentText {
 public:
  // "text" in double quotes, cut to 80 bytes, control bytes escaped.
  static std::string Quote(std::string_view text);
  // A content path made canonical ("a//b.json" -> "a/b.json"); false with error set when it is
  // empty, absolute, climbs out with "..", holds "\\" or control bytes, or is over 512 bytes.
  static bool NormalizePath(std::string_view path, std::string& out, std::string& error);
  // dir + "/" + relative, without doubled slashes.
  static std::string Join(std::string_view dir, std::string_view relative);
  // The folder part of a content path ("ai/states/a.json" -> "ai/states/").
  static std::string Folder(std::string_view path);
};

}  // namespace sl
