#pragma once
// A parsed JSON content file. Parsing never throws: malformed text, nesting deeper than
// ContentLimits::kMaxDepth and texts over ContentLimits::kMaxFileBytes give an error message
// that names the line and column.
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentValue.h"

namespace sl {

class ContentDocument {
 public:
  ~ContentDocument();
  ContentDocument(const ContentDocument&) = delete;
  ContentDocument& operator=(const ContentDocument&) = delete;

  // The document, or nullptr with error set ("malformed JSON at line 3, column 7: ...").
  static std::shared_ptr<const ContentDocument> Parse(std::string_view text, std::string& error);
  // Reads and parses a file; nullptr with error set when it is missing, too large or malformed.
  static std::shared_ptr<const ContentDocument> ReadFile(const std::string& path, std::string& error);

  ContentValue root() const;

 private:
  struct Impl;
  ContentDocument();
  std::unique_ptr<Impl> impl_;
};

}  // namespace sl
