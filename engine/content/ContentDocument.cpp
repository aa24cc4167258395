/*
 * Reads JSON text into a tree and hands out views of it, with each parse failure given as a
 * message instead of an exception. ReadFile checks that the path is a regular file within the size
 * limit and passes its bytes to Parse, which tests size and nesting before it runs the nlohmann
 * parser. Errors with a known offset are turned into a line and column.
 */
#include "engine/content/ContentDocument.h"

#include <fstream>
#include <system_error>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLimits.h"

namespace sl {

using Json = nlohmann::ordered_json;

// Keeps the nlohmann type out of the header. ordered_json holds members in the order of the file.
struct ContentDocument::Impl {
  Json root;
};

namespace {

// 1-based line and column of a byte offset.
std::string LineColumn(std::string_view text, std::size_t offset) {
  // An offset past the end counts as the end. Columns count bytes, so a two-byte UTF-8 character
  // moves the column by two.
  if (offset > text.size()) offset = text.size();
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Finds the first bracket that opens a level deeper than the limit; npos when there is none.
std::size_t TooDeep(std::string_view text) {
  // Text inside strings is skipped, so "[[" in quotes adds no depth. A stray closing bracket can
  // take depth below zero; the parser rejects such text later.
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > ContentLimits::kMaxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The parser's reason without its "[json.exception...] parse error at line L, column C: " prefix.
std::string Reason(const std::string& what) {
  auto col = what.find("column ");
  if (col != std::string::npos) {
    auto colon = what.find(": ", col);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  auto colon = what.find(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

ContentDocument::ContentDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete; unique_ptr needs that to delete it.
ContentDocument::~ContentDocument() = default;

std::shared_ptr<const ContentDocument> ContentDocument::Parse(std::string_view text, std::string& error) {
  if (text.size() > ContentLimits::kMaxFileBytes) {
    error = "file larger than " + std::to_string(ContentLimits::kMaxFileBytes) + " bytes";
    return nullptr;
  }
  // Runs before the parser, so no tree deeper than the limit is built.
  if (std::size_t at = TooDeep(text); at != std::string_view::npos) {
    error = "nesting deeper than " + std::to_string(ContentLimits::kMaxDepth) + " levels at " + LineColumn(text, at);
    return nullptr;
  }
  std::shared_ptr<ContentDocument> doc(new ContentDocument());
  try {
    doc->impl_->root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // e.byte counts from 1 and points at the character that failed.
    std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    error = "malformed JSON at " + LineColumn(text, at) + ": " + Reason(e.what());
    return nullptr;
  } catch (const std::exception& e) {
    error = std::string("malformed JSON: ") + e.what();
    return nullptr;
  }
  return doc;
}

std::shared_ptr<const ContentDocument> ContentDocument::ReadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "not found";
    return nullptr;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot be read";
    return nullptr;
  }
  if (size > ContentLimits::kMaxFileBytes) {
    error = "file larger than " + std::to_string(ContentLimits::kMaxFileBytes) + " bytes";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return nullptr;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Keeps only the bytes really read, in case the file shrank after its size was taken.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return Parse(text, error);
}

// The view points into this document and must not outlive it.
ContentValue ContentDocument::root() const { return ContentValue(&impl_->root); }

}  // namespace sl
