#pragma once
// Writes content JSON: one writer is one node of a document under construction. A child
// writer from Member or Append stays valid until its parent gains another child.
#include <functional>
#include <memory>
#include <string>

namespace sl {

class Object;

class ContentWriter {
 public:
  // The id written for a reference to an object ("" writes null).
  using IdOf = std::function<std::string(const Object*)>;
  // The content path written for a shared asset ("" writes null).
  using PathOf = std::function<std::string(const void* asset)>;

  // A new document whose root is null.
  ContentWriter();
  ~ContentWriter();
  ContentWriter(const ContentWriter&);
  ContentWriter& operator=(const ContentWriter&);

  void SetNull();
  void SetBool(bool b);
  void SetInt(long long v);
  // Written in the float's shortest decimal form (0.1f writes 0.1).
  void SetFloat(float v);
  void SetDouble(double v);
  void SetString(const std::string& s);
  void SetArray();
  void SetObject();
  // A new last element (this node becomes an array if it is not one).
  ContentWriter Append();
  // The member of that key, created null (this node becomes an object if it is not one).
  ContentWriter Member(const std::string& key);

  // This node as JSON text; indent < 0 writes one line.
  std::string ToText(int indent = 2) const;

  void SetIdOf(IdOf fn);
  void SetPathOf(PathOf fn);
  std::string IdFor(const Object* obj) const;
  std::string PathFor(const void* asset) const;

 private:
  struct Shared;
  ContentWriter(std::shared_ptr<Shared> shared, void* node);
  std::shared_ptr<Shared> shared_;
  void* node_;
};

}  // namespace sl
