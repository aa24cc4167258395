/*
 * Makes the UI components and their events known to the content system, so that they can be read
 * from and written to content. An event is parsed into a list of PersistentCalls by one of three
 * routes: SetActive on the target, a value event without an argument, or the general MethodBinding
 * reader. Writing goes back through ToBinding and the MethodBinding kind, which therefore has to
 * be registered before events are read or written.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/content/MethodBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFlash.h"

namespace sl {

namespace {

PersistentCall FromBinding(const MethodBinding& b, bool valueEvent) {
  PersistentCall c;
  c.target = b.target;
  c.method = b.method;
  c.argument = b.argument;
  c.objectArgument = b.objectArgument;
  c.hasObjectArgument = b.hasObjectArgument;
  // A value event's binding without an argument passes the value (the slider's, the toggle's).
  c.passValue = valueEvent && !b.hasObjectArgument && std::holds_alternative<std::monostate>(b.argument);
  return c;
}

MethodBinding ToBinding(const PersistentCall& c) {
  MethodBinding b;
  b.target = c.target;
  b.method = c.method;
  // Undoes FromBinding: a call that passes the event's value is written with an empty argument,
  // the mark by which a value event recognises it on reading.
  b.argument = c.passValue ? MethodArg{} : c.argument;
  b.objectArgument = c.objectArgument;
  b.hasObjectArgument = c.hasObjectArgument;
  return b;
}

// An event's bound calls as content writes them: one binding or a list of them (or null).
template <class E>
void RegisterEventKind(bool valueEvent) {
  // The kind is keyed by the C++ event type E, and dst and src must point to an E, since the
  // callbacks cast them unchecked. The flag is captured by value because the callbacks outlive
  // this function.
  ContentFieldKinds::Register<E>(
      "button bindings",
      [valueEvent](const ContentValue& v, void* dst, ContentContext& ctx) {
        auto& event = *static_cast<E*>(dst);
        // Reading replaces the earlier calls instead of adding to them, and null leaves the event
        // with none. If a later item fails, the calls already read stay in the list.
        event.persistentCalls.clear();
        if (v.isNull()) return true;
        // The lookup happens at parse time, so MethodBinding may be registered after this event
        // kind.
        const ContentFieldKinds::Kind* binding = ContentFieldKinds::Find(typeid(MethodBinding));
        if (!binding) return ctx.Fail("content cannot read button bindings");
        // Reads one item and appends at most one call. The order of the tests matters: SetActive
        // is caught first, since the value route below searches only the target's components for a
        // method. A null item is skipped without an error.
        auto one = [&](const ContentValue& item) {
          if (item.isNull()) return true;
          // Showing or hiding the target itself: {"target": "panel", "method": "SetActive", "argument": false}.
          const ContentValue m = item.Find("method");
          if (const std::string* name = m.GetString(); name && *name == "SetActive") {
            if (!ctx.CheckKeys(item, {"target", "method", "argument"})) return false;
            PersistentCall c;
            c.method = *name;
            if (ContentValue t = item.Find("target")) {
              ContentContext::FieldScope fs(ctx, "target");
              if (!ctx.SetValue(t, typeid(ObjectRef<GameObject>), &c.target)) return false;
            }
            // Covers both a target left out and one that was read as null.
            if (!c.target) return ctx.Fail("binding calls \"SetActive\" but has no target");
            bool on = false;
            ContentContext::FieldScope fs(ctx, "argument");
            if (!ctx.ReadBool(item.Find("argument"), on)) return false;
            c.argument = on;
            event.persistentCalls.push_back(std::move(c));
            return true;
          }
          // A value event's binding without an argument passes the value to a method taking a number or a flag.
          if (valueEvent && item.isObject() && !item.Find("argument")) {
            if (!ctx.CheckKeys(item, {"target", "method"})) return false;
            PersistentCall c;
            if (ContentValue t = item.Find("target")) {
              ContentContext::FieldScope fs(ctx, "target");
              if (!ctx.SetValue(t, typeid(ObjectRef<GameObject>), &c.target)) return false;
            }
            {
              ContentContext::FieldScope fs(ctx, "method");
              if (!ctx.ReadString(item.Find("method"), c.method)) return false;
            }
            // The target is needed while reading, not just when the event fires, because the
            // method's parameter type decides whether the value is passed.
            GameObject* go = c.target.get();
            if (!go) return ctx.Fail("binding calls \"" + c.method + "\" but has no target");
            // The first component with a method of that name wins. The assignment inside the
            // condition leaves method null when none has it.
            const MethodInfo* method = nullptr;
            for (auto& comp : go->components())
              if ((method = comp->GetType().FindMethod(c.method))) break;
            if (!method) return ctx.Fail("object \"" + go->name() + "\" has no method \"" + c.method + "\"");
            if (method->arg != ArgKind::None && method->arg != ArgKind::Int && method->arg != ArgKind::Float &&
                method->arg != ArgKind::Bool)
              return ctx.Fail("method \"" + c.method + "\" cannot take the event's value");
            // A method without parameters is allowed too and is called without the value. A slider
            // event bound to a method taking a float gets passValue = true; bound to one taking
            // nothing, it gets false.
            c.passValue = method->arg != ArgKind::None;
            event.persistentCalls.push_back(std::move(c));
            return true;
          }
          // The remaining items, such as those with an explicit argument, go through the shared
          // reader and are converted only if it succeeds.
          MethodBinding b;
          if (!binding->parse(item, &b, ctx)) return false;
          event.persistentCalls.push_back(FromBinding(b, valueEvent));
          return true;
        };
        if (!v.isArray()) return one(v);
        bool ok = true;
        for (std::size_t i = 0; i < v.size() && !ctx.full(); ++i) {
          ContentContext::FieldScope fs(ctx, "[" + std::to_string(i) + "]");
          // The call stands left of the && so that it runs even after an earlier failure. One pass
          // can then report the errors of several items, until the context is full.
          ok = one(v[i]) && ok;
        }
        return ok;
      },
      [](const void* src, ContentWriter& out) {
        const auto& event = *static_cast<const E*>(src);
        // The output is a list even for one call or none; the reader accepts that as well as a
        // single binding.
        out.SetArray();
        for (const PersistentCall& c : event.persistentCalls) {
          MethodBinding b = ToBinding(c);
          ContentWriter el = out.Append();
          ContentFieldKinds::WriteValue(typeid(MethodBinding), &b, el);
        }
      });
}

}  // namespace

void RegisterUiTypes() {
  ContentFieldKinds::RegisterObjectType<RectTransform>();
  ContentFieldKinds::RegisterObjectType<Canvas>();
  ContentFieldKinds::RegisterObjectType<CanvasGroup>();
  ContentFieldKinds::RegisterObjectType<Text>();
  ContentFieldKinds::RegisterObjectType<Image>();
  ContentFieldKinds::RegisterObjectType<Button>();
  ContentFieldKinds::RegisterObjectType<Slider>();
  ContentFieldKinds::RegisterObjectType<Toggle>();
  ContentFieldKinds::RegisterObjectType<UiFlash>();
  // Graphic and Selectable are registered for references only, not as object types like the
  // components above.
  ContentFieldKinds::RegisterRef<Graphic>();
  ContentFieldKinds::RegisterRef<Selectable>();
  // The flag tells whether the event carries a value: a plain UiEvent has none, while the float
  // and bool events can pass theirs to the bound method.
  RegisterEventKind<UiEvent>(false);
  RegisterEventKind<UiEventOf<float>>(true);
  RegisterEventKind<UiEventOf<bool>>(true);
}

}  // namespace sl
