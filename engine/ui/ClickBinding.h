#pragma once
// Code listeners that act on a component for as long as it exists: the usual way a panel
// wires its buttons to its own operations. The listener holds a handle, not the pointer, so
// a click that arrives after the component was destroyed does nothing instead of reaching
// freed memory; the listener itself stays on the event (remove it with its id if needed).
#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Events.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {

/// Adds to `event` a listener that runs `action` on `target` (an operation of T, or anything
/// callable with a T&) while `target` exists. Returns the listener's id.
template <class T, class Action>
requires std::invocable<Action&, T&> uint64_t ListenWhileAlive(VoidEvent& event, T* target, Action action) {
    return event.AddListener([self = Ref<T>(target), action]() mutable {
        if (T* t = self.Get()) std::invoke(action, *t);
    });
}

/// ListenWhileAlive on the button's onClick; nothing when `button` is null (a button the
/// panel's data does not name).
template <class T, class Action>
requires std::invocable<Action&, T&>
void BindClick(Button* button, T* target, Action action) {
    if (button) ListenWhileAlive(button->onClick, target, std::move(action));
}

} // namespace engine
