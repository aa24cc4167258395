/*
 * Keeps the ids of one instance and follows references through nested scopes. Ids and placements
 * sit in separate maps: Resolve looks up each part before a slash among the children and the last
 * part among the ids. Inner scopes are bare pointers, so they must outlive lookups.
 */
#include "engine/content/ContentScope.h"

#include "engine/content/ContentText.h"

namespace sl {

bool ContentScope::Add(const std::string& id, ContentTarget target) { return ids_.emplace(id, target).second; }

void ContentScope::AddChild(const std::string& id, ContentScope* inner) { children_[id] = inner; }

bool ContentScope::Resolve(std::string_view id, ContentTarget& out, std::string& error) const {
  const ContentScope* scope = this;
  std::string_view rest = id;
  for (int hops = 0;; ++hops) {
    auto slash = rest.find('/');
    if (slash == std::string_view::npos) break;
    std::string head(rest.substr(0, slash));
    auto it = scope->children_.find(head);
    // The hop limit refuses a reference with more than 65 slashes, even where each scope exists.
    if (it == scope->children_.end() || !it->second || hops > 64) {
      error = "no template placed with id " + ContentText::Quote(head) + " (in reference " + ContentText::Quote(id) + ")";
      return false;
    }
    scope = it->second;
    rest = rest.substr(slash + 1);
  }
  auto it = scope->ids_.find(std::string(rest));
  if (it == scope->ids_.end()) {
    // Equal sizes mean no slash was consumed, so the message needs no second quote.
    error = rest.size() == id.size() ? "no object with id " + ContentText::Quote(id)
                                     : "no object with id " + ContentText::Quote(rest) + " (in reference " +
                                           ContentText::Quote(id) + ")";
    return false;
  }
  out = it->second;
  return true;
}

bool ContentScope::ValidId(std::string_view id) {
  return !id.empty() && id.size() <= 200 && id.find('/') == std::string_view::npos;
}

}  // namespace sl
