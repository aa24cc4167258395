#pragma once
// What a field parser or an asset loader works with while it reads content: the file and the
// object path for error messages, the ids of the file, the asset cache and the field kinds.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentScope.h"
#include "engine/content/ContentValue.h"

namespace sl {

class AssetCache;
class ContentDocument;
class Object;
struct EnumInfo;

class ContentContext {
 public:
  // file is the content path (relative to the content folder) of the file being read.
  ContentContext(AssetCache& assets, std::vector<ContentError>& errors, std::string file,
                 ContentScope* scope = nullptr);

  // The file's content path, and the file as messages show it (under the content folder).
  const std::string& file() const { return file_; }
  std::string shownFile() const;
  // Object path and component ("/Level/Crate 3/BoxCollider") or an asset's type name.
  const std::string& location() const { return location_; }
  void SetLocation(std::string location) { location_ = std::move(location); }
  AssetCache& assets() const { return assets_; }
  // Ids of the file; nullptr where objects cannot be referred to (inside assets).
  ContentScope* scope() const { return scope_; }
  // The document being read; loaders keep it as long as they keep views into it.
  const std::shared_ptr<const ContentDocument>& document() const { return document_; }
  void SetDocument(std::shared_ptr<const ContentDocument> doc) { document_ = std::move(doc); }
  // How many asset files are being loaded around this one.
  int assetDepth() const { return assetDepth_; }
  void SetAssetDepth(int d) { assetDepth_ = d; }

  // Names one step of the field being read ("groups", "[2]", "count") while it lives; messages
  // then start with field "groups[2].count".
  class FieldScope {
   public:
    FieldScope(ContentContext& ctx, std::string segment);
    ~FieldScope();
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

   private:
    ContentContext& ctx_;
  };
  // The field path being read ("groups[2].count"), empty outside fields.
  std::string fieldPath() const;

  // Records an error at the current file, location and field; always returns false.
  bool Fail(const std::string& message);
  // Records an error of another file (a referenced asset or template).
  void FailIn(const std::string& shownFile, const std::string& location, const std::string& message);
  // Errors recorded so far by every context sharing this list.
  std::size_t errorCount() const { return errors_.size(); }
  std::vector<ContentError>& errors() const { return errors_; }
  // True once the error list is full; loading should stop.
  bool full() const;

  // The object or component an id of this file names; false with an error when there is none.
  bool Resolve(const std::string& id, ContentTarget& out);
  // Sets a value of the given type through the field kinds; false with an error.
  bool SetValue(const ContentValue& value, std::type_index type, void* dst);
  // Sets an enum stored in `size` bytes from the name of one of its values.
  bool SetEnum(const ContentValue& value, const EnumInfo& info, int size, void* dst);
  // Sets the reflected fields of obj from an object of fields by name.
  bool SetFields(const ContentValue& fields, Object* obj);
  // Fails on members outside `allowed`; `what` names the thing for the message.
  bool CheckKeys(const ContentValue& object, std::initializer_list<std::string_view> allowed);

  // Typed reads that fail with a message saying what was expected.
  bool ReadString(const ContentValue& value, std::string& out);
  bool ReadFloat(const ContentValue& value, float& out);
  bool ReadInt(const ContentValue& value, int& out);
  bool ReadBool(const ContentValue& value, bool& out);

 private:
  AssetCache& assets_;
  std::vector<ContentError>& errors_;
  std::string file_;
  std::string location_;
  ContentScope* scope_;
  std::shared_ptr<const ContentDocument> document_;
  std::vector<std::string> fields_;
  int assetDepth_ = 0;
};

}  // namespace sl
