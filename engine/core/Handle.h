#pragma once
// A generation-checked handle: a slot index and a serial. It names an allocation in a
// SlotPool (engine/core/SlotPool.h), which resolves it only while the slot still holds that
// allocation. Kept apart from the pool so that a header holding handles needs no container.
#include <cstdint>

namespace engine {

/// Handles of different tags are different types: one cannot be passed where the other is
/// expected.
template <class Tag> struct Handle {
    uint32_t index = 0;
    uint32_t serial = 0; // 0: no allocation
    constexpr bool IsSet() const { return serial != 0; }
    constexpr bool operator==(const Handle&) const = default;
};

} // namespace engine
