/*
 * Prepares text for messages and turns content paths into one canonical form. Path errors pass
 * through Quote, so bad input stays readable and short in them. Folder and Join fit together: a
 * path without a slash gives an empty folder, which Join treats as no prefix.
 */
#include "engine/content/ContentText.h"

#include <vector>

namespace sl {

std::string ContentText::Quote(std::string_view text) {
  constexpr std::size_t kMax = 80;
  std::string out = "\"";
  std::size_t n = text.size() < kMax ? text.size() : kMax;
  for (std::size_t i = 0; i < n; ++i) {
    // Without the unsigned cast, bytes from 0x80 up could be negative and be escaped as control
    // bytes.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kMax) out += "...";
  out += '"';
  return out;
}

// On failure out is untouched. It must not be the string that path views, since the parts still
// point into path when out is cleared.
bool ContentText::NormalizePath(std::string_view path, std::string& out, std::string& error) {
  if (path.empty()) {
    error = "empty path";
    return false;
  }
  if (path.size() > 512) {
    error = "path longer than 512 bytes";
    return false;
  }
  if (path.front() == '/') {
    error = "path " + Quote(path) + " must be relative to the content folder";
    return false;
  }
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    // Refused wherever it stands, so "a/../b.json" fails although it would end inside the folder.
    if (part == "..") {
      error = "path " + Quote(path) + " leaves the content folder";
      return false;
    }
    for (char c : part) {
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
        error = "path " + Quote(path) + " holds a bad character";
        return false;
      }
    }
    parts.push_back(part);
  }
  if (parts.empty()) {
    error = "path " + Quote(path) + " names no file";
    return false;
  }
  out.clear();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return true;
}

std::string ContentText::Join(std::string_view dir, std::string_view relative) {
  // Trailing slashes go first, so "ai//" and "a.json" give "ai/a.json"; a lone "/" is kept as the
  // root.
  std::string out(dir);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (out.empty()) return std::string(relative);
  if (out != "/") out += '/';
  out += relative;
  return out;
}

std::string ContentText::Folder(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace sl
