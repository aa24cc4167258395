#pragma once
// The select-content events an analytics file holds, read back line by line as JSON, in the
// order they were written; a line that is not JSON fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sl::test {

struct SelectContent {
  std::string contentType;
  std::string itemId;
  bool operator==(const SelectContent&) const = default;
};

inline std::vector<SelectContent> ReadSelectContent(const std::string& file) {
  std::vector<SelectContent> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << file << ": not JSON: " << line;
    if (j.is_discarded() || j.value("name", "") != "select_content") continue;
    const nlohmann::json& p = j["params"];
    out.push_back({p.value("content_type", ""), p.value("item_id", "")});
  }
  return out;
}

// The item ids of those events, in order.
inline std::vector<std::string> ItemIds(const std::vector<SelectContent>& events) {
  std::vector<std::string> out;
  for (const SelectContent& e : events) out.push_back(e.itemId);
  return out;
}

// The file holds that event.
inline bool Logged(const std::vector<SelectContent>& events, const std::string& contentType, const std::string& itemId) {
  return std::find(events.begin(), events.end(), SelectContent{contentType, itemId}) != events.end();
}

}  // namespace sl::test
