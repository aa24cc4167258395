/*
 * Keeps a process-wide table of plain record types and teaches the content field kinds to read and
 * write them, singly and as std::vector lists. Add creates or reuses the table entry, then
 * registers parse and write functions that hold a pointer to it. Builder adds the fields after Add
 * has returned, which works because those functions look at the entry when they run. A record must
 * therefore be fully registered before content of its type is parsed or written.
 */
#include "engine/content/RecordInfo.h"

#include <cstring>
#include <unordered_map>

#include "engine/content/ContentContext.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentText.h"

namespace sl {

namespace {

// A function-local static is built on first use, so a registration that runs during static
// initialization still finds a live map. Entries sit behind unique_ptr, so a rehash leaves their
// addresses unchanged.
std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>>& Records() {
  static std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> r;
  return r;
}

int ReadEnum(const void* addr, int size) {
  switch (size) {
    case 1: { int8_t x; std::memcpy(&x, addr, 1); return x; }
    case 2: { int16_t x; std::memcpy(&x, addr, 2); return x; }
    case 8: { int64_t x; std::memcpy(&x, addr, 8); return static_cast<int>(x); }
    default: { int32_t x; std::memcpy(&x, addr, 4); return x; }
  }
}

}  // namespace

const RecordInfo* RecordInfo::Find(std::type_index type) {
  auto it = Records().find(type);
  return it == Records().end() ? nullptr : it->second.get();
}

const RecordField* RecordInfo::FindField(const std::string& name) const {
  for (auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

RecordInfo& RecordInfo::Add(std::type_index type, std::type_index vectorType, const std::string& name) {
  auto& slot = Records()[type];
  // Registering a type again reuses the same object, so pointers captured by earlier kind
  // functions stay valid; its old fields are dropped below.
  if (!slot) slot = std::make_unique<RecordInfo>();
  RecordInfo* info = slot.get();
  info->name_ = name;
  info->fields_.clear();

  auto parseRecord = [info](const ContentValue& v, void* dst, ContentContext& ctx) {
    if (!v.isObject()) return ctx.Fail("expected an object of " + info->name_ + " fields, got " + v.Describe());
    bool ok = true;
    v.ForEachMember([&](const std::string& key, const ContentValue& value) {
      if (ctx.full()) return;
      const RecordField* f = info->FindField(key);
      if (!f) {
        ok = ctx.Fail("unknown field " + ContentText::Quote(key) + " of " + info->name_);
        return;
      }
      ContentContext::FieldScope fs(ctx, key);
      void* addr = f->address(dst);
      // The set call stands before && ok so that it still runs after an earlier field has failed;
      // reversed, one bad field would leave the later ones unset and unreported.
      if (f->enumInfo) ok = ctx.SetEnum(value, *f->enumInfo, f->enumSize, addr) && ok;
      else ok = ctx.SetValue(value, f->type, addr) && ok;
    });
    return ok;
  };
  auto writeRecord = [info](const void* src, ContentWriter& out) {
    out.SetObject();
    void* r = const_cast<void*>(src);
    for (auto& f : info->fields_) {
      const void* addr = f.address(r);
      if (f.enumInfo) {
        out.Member(f.name).SetString(f.enumInfo->NameOf(ReadEnum(addr, f.enumSize)));
      } else if (ContentFieldKinds::Find(f.type)) {
        ContentWriter m = out.Member(f.name);
        ContentFieldKinds::WriteValue(f.type, addr, m);
      }
    }
  };
  ContentFieldKinds::Register(type, name, parseRecord, writeRecord);

  ContentFieldKinds::Register(
      vectorType, "a list of " + name,
      [info, parseRecord](const ContentValue& v, void* dst, ContentContext& ctx) {
        if (!v.isArray()) return ctx.Fail("expected an array, got " + v.Describe());
        if (v.size() > ContentLimits::kMaxListElements)
          return ctx.Fail("more than " + std::to_string(ContentLimits::kMaxListElements) + " elements");
        info->resetVector_(dst, v.size());
        bool ok = true;
        // The vector already has its full length here. Of 3 elements with a bad second one, the
        // third is still parsed, unless the context is full, and ok ends false.
        for (std::size_t i = 0; i < v.size() && !ctx.full(); ++i) {
          ContentContext::FieldScope fs(ctx, "[" + std::to_string(i) + "]");
          ok = parseRecord(v[i], info->vectorAt_(dst, i), ctx) && ok;
        }
        return ok;
      },
      [info, writeRecord](const void* src, ContentWriter& out) {
        out.SetArray();
        void* vec = const_cast<void*>(src);
        for (std::size_t i = 0, n = info->vectorSize_(src); i < n; ++i) {
          ContentWriter el = out.Append();
          writeRecord(info->vectorAt_(vec, i), el);
        }
      });
  return *info;
}

}  // namespace sl
