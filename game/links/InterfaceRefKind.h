#pragma once
// How content sets an InterfaceRef<I> field: an object id (its first component implementing I)
// or a component id (that component, which must implement I), or null. A target of the wrong
// kind is a content error naming the id and the interface.
#include <string>

#include "engine/content/ContentFieldKinds.h"
#include "game/links/InterfaceRef.h"

namespace sl::game {

// Registers the field kind of InterfaceRef<I>; `what` names the interface in messages ("shop").
template <class I>
void RegisterInterfaceRef(const std::string& what) {
  ContentFieldKinds::Register<InterfaceRef<I>>(
      "reference to a " + what,
      [what](const ContentValue& v, void* dst, ContentContext& ctx) {
        auto& ref = *static_cast<InterfaceRef<I>*>(dst);
        if (v.isNull()) {
          ref.reset();
          return true;
        }
        const std::string* id = v.GetString();
        if (!id) return ctx.Fail("expected an object id (a string) or null, got " + v.Describe());
        ContentTarget target;
        if (!ctx.Resolve(*id, target)) return false;
        Component* found = target.component;
        if (!found && target.gameObject)
          for (auto& c : target.gameObject->components())
            if (dynamic_cast<I*>(c.get())) {
              found = c.get();
              break;
            }
        ref = InterfaceRef<I>::Of(found);
        if (ref) return true;
        std::string which = target.component ? "component " + ContentText::Quote(*id) + " is not a "
                                              : "object " + ContentText::Quote(*id) + " has no ";
        return ctx.Fail(which + what);
      },
      [](const void* src, ContentWriter& out) {
        std::string id = out.IdFor(static_cast<const InterfaceRef<I>*>(src)->component());
        if (id.empty()) out.SetNull();
        else out.SetString(id);
      });
}

}  // namespace sl::game
