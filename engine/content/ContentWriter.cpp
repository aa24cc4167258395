/*
 * Builds a JSON tree through handles that each point at one node. All handles of a document share
 * its root and the two lookup callbacks, so the tree lives as long as any handle, and a callback
 * set through one serves them all. Children are stored in growing arrays, which is why adding a
 * sibling can move earlier ones and leave their handles dangling.
 */
#include "engine/content/ContentWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace sl {

using Json = nlohmann::ordered_json;

struct ContentWriter::Shared {
  Json root;
  IdOf idOf;
  PathOf pathOf;
};

namespace {
Json& N(void* p) { return *static_cast<Json*>(p); }
}  // namespace

ContentWriter::ContentWriter() : shared_(std::make_shared<Shared>()), node_(&shared_->root) {}
ContentWriter::ContentWriter(std::shared_ptr<Shared> shared, void* node) : shared_(std::move(shared)), node_(node) {}
ContentWriter::~ContentWriter() = default;
// A copy is a second handle on the same node, not a copy of the document.
ContentWriter::ContentWriter(const ContentWriter&) = default;
ContentWriter& ContentWriter::operator=(const ContentWriter&) = default;

void ContentWriter::SetNull() { N(node_) = nullptr; }
void ContentWriter::SetBool(bool b) { N(node_) = b; }
void ContentWriter::SetInt(long long v) { N(node_) = v; }

// Widening 0.1f directly would write 0.10000000149011612. JSON has no infinity or NaN, so those
// become null.
void ContentWriter::SetFloat(float v) {
  if (!std::isfinite(v)) {
    N(node_) = nullptr;
    return;
  }
  // The shortest text that reads back as this float, then that text's double.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof(buf), v);
  *res.ptr = '\0';
  N(node_) = std::strtod(buf, nullptr);
}

void ContentWriter::SetDouble(double v) {
  if (std::isfinite(v)) N(node_) = v;
  else N(node_) = nullptr;
}

void ContentWriter::SetString(const std::string& s) { N(node_) = s; }
void ContentWriter::SetArray() { N(node_) = Json::array(); }
void ContentWriter::SetObject() { N(node_) = Json::object(); }

ContentWriter ContentWriter::Append() {
  Json& n = N(node_);
  if (!n.is_array()) n = Json::array();
  n.push_back(nullptr);
  return ContentWriter(shared_, &n.back());
}

ContentWriter ContentWriter::Member(const std::string& key) {
  Json& n = N(node_);
  if (!n.is_object()) n = Json::object();
  Json& m = n[key];
  // Asking for an existing key again drops its old value but keeps its place in the order.
  m = nullptr;
  return ContentWriter(shared_, &m);
}

std::string ContentWriter::ToText(int indent) const {
  return N(node_).dump(indent, ' ', false, Json::error_handler_t::replace);
}

void ContentWriter::SetIdOf(IdOf fn) { shared_->idOf = std::move(fn); }
void ContentWriter::SetPathOf(PathOf fn) { shared_->pathOf = std::move(fn); }
// A null object or an unset callback gives "", so the callback is not called with null.
std::string ContentWriter::IdFor(const Object* obj) const { return obj && shared_->idOf ? shared_->idOf(obj) : ""; }
std::string ContentWriter::PathFor(const void* asset) const {
  return asset && shared_->pathOf ? shared_->pathOf(asset) : "";
}

}  // namespace sl
