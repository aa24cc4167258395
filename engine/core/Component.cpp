/*
 * Gives components their shortcuts to the object they sit on and to the current world. Delayed
 * calls and coroutines go to the world's scheduler with this component as owner and the current
 * Time values; messages go to the game object. Reading transform or the active state works before
 * a component is attached, while tag and the message calls need a game object.
 */
#include "engine/core/Component.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sl {

void Component::Reflect(TypeBuilder<Component>& t) { t.Field("enabled", &Component::enabled_); }

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->CompareTag(t); }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // The flag is already changed when the world hears of it; an unattached component just stores
  // it.
  if (gameObject_) World::Current().ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::Invoke(const std::string& method, float delay) {
  World::Current().scheduler().Invoke(this, method, Time::timeAsDouble + static_cast<double>(delay), -1.0f);
}

void Component::InvokeRepeating(const std::string& method, float delay, float period) {
  // Invoke passes -1 as its period for a single call, so a negative period is raised to 0 to keep
  // it apart from that.
  World::Current().scheduler().Invoke(this, method, Time::timeAsDouble + static_cast<double>(delay),
                                      period < 0.0f ? 0.0f : period);
}

void Component::CancelInvoke() { World::Current().scheduler().CancelInvoke(this); }
void Component::CancelInvoke(const std::string& method) { World::Current().scheduler().CancelInvoke(this, method); }
bool Component::IsInvoking(const std::string& method) const {
  return World::Current().scheduler().IsInvoking(this, &method);
}
bool Component::IsInvoking() const { return World::Current().scheduler().IsInvoking(this, nullptr); }

CoroutineHandle Component::StartCoroutine(Coroutine c) {
  // An empty handle comes back when the component is unattached, inactive or about to be
  // destroyed. enabled_ isn't checked, so a disabled component may start a sequence.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyRequested()) return {};
  return World::Current().scheduler().Start(this, std::move(c), Time::timeAsDouble,
                                            static_cast<double>(Time::unscaledTime), Time::frameCount);
}

void Component::StopCoroutine(CoroutineHandle h) { World::Current().scheduler().Stop(this, h); }
void Component::StopAllCoroutines() { World::Current().scheduler().StopAll(this); }

void Component::SendMessage(const std::string& method, const MethodArg& arg, SendMessageOptions opt) const {
  gameObject_->SendMessage(method, arg, opt);
}

void Component::SendMessageUpwards(const std::string& method, const MethodArg& arg, SendMessageOptions opt) const {
  gameObject_->SendMessageUpwards(method, arg, opt);
}

bool Component::CallMethod(const std::string& method, const MethodArg& arg) {
  const MethodInfo* m = GetType().FindMethod(method);
  if (!m) return false;
  m->call(this, arg);
  return true;
}

}  // namespace sl
