/*
 * Carries out the enable switch through the current world, and hands coroutines and calls by name
 * to that world's scheduler. Operation names are looked up in the component's type record before
 * anything is scheduled.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set before the callbacks run, so they see the new state. On an inactive object only the flag
    // changes.
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy())
        return;
    World& world = World::Current();
    if (enabled)
        world.RunAwakeAndEnable(*this);
    else
        world.RunDisable(*this);
}

std::string Component::LogPrefix() const {
    return type_->name + " on " + gameObject_->path() + ": ";
}

void Component::StartCoroutine(Coroutine routine) {
    World::Current().scheduler().Start(*this, std::move(routine));
}

void Component::Invoke(std::string_view operation, float delay) {
    // Shares the look-up and error log below; the rate of -1 stands for a single call.
    InvokeRepeating(operation, delay, -1);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
    const Operation* op = type_->FindOperation(operation);
    // An operation that takes an argument is refused like an unknown one, since a call by name has
    // no value to give it.
    if (!op || op->arg != ArgKind::None) {
        Log::Error(std::string(type_->name) + " has no operation \"" + std::string(operation) +
                   "\" to call by name");
        return;
    }
    World::Current().scheduler().Invoke(*this, *op, delay, rate);
}

void Component::CancelInvoke() {
    World::Current().scheduler().CancelInvoke(*this, {});
}
void Component::CancelInvoke(std::string_view operation) {
    World::Current().scheduler().CancelInvoke(*this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
    return World::Current().scheduler().IsInvoking(*this, operation);
}

}  // namespace engine
