#pragma once
// Generation-checked handles into a table of slots, shared by the object table, the tweens
// and the timers. A handle is an index and a serial; it resolves to its value only while the
// slot still holds the allocation it was made for, so a handle to something freed (or to a
// slot reused since) answers null instead of dangling.
//
// Serials come from one counter per tag for the whole process and are never 0, so a freed
// slot's next occupant always has a new serial, and a handle from another pool of the same
// tag (another engine's tweens) is refused too. Handles of different tags are different
// types: one cannot be passed where the other is expected.
//
// Slots live in fixed-size blocks: growing never moves a value, so a reference taken before
// an allocation (a callback starting another tween) stays good. Freed slots are reused last
// freed first. Main thread only.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

namespace detail {
template <class Tag> uint32_t NextSerial() {
    static uint32_t next = 1;
    const uint32_t s = next++;
    if (next == 0) next = 1;
    return s;
}
} // namespace detail

template <class T, class Tag = T> class SlotPool {
public:
    using HandleType = Handle<Tag>;

    /// Takes a free slot (or a new one) holding a default T and returns its handle.
    HandleType Allocate() {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = m_slotCount++;
            if ((index & kBlockMask) == 0) m_blocks.emplace_back(kBlockSize);
        }
        Slot& s = SlotAt(index);
        s.serial = detail::NextSerial<Tag>();
        ++m_live;
        return {index, s.serial};
    }

    /// The value of a live handle; nullptr for an unset, freed or foreign handle.
    T* Get(HandleType h) {
        if (!h.IsSet() || h.index >= m_slotCount) return nullptr;
        Slot& s = SlotAt(h.index);
        return s.serial == h.serial ? &s.value : nullptr;
    }
    const T* Get(HandleType h) const { return const_cast<SlotPool*>(this)->Get(h); }

    /// Frees the slot and resets its value (releasing what it held); false when the handle
    /// was not live.
    bool Free(HandleType h) {
        if (!Get(h)) return false;
        Slot& s = SlotAt(h.index);
        // The old value goes last: what it releases may allocate or free in this pool.
        [[maybe_unused]] T old = std::move(s.value);
        s.value = T{};
        s.serial = 0;
        m_free.push_back(h.index);
        --m_live;
        return true;
    }

    /// Frees every slot; every handle given out so far is stale afterwards.
    void Clear() {
        m_blocks.clear();
        m_free.clear();
        m_slotCount = 0;
        m_live = 0;
    }

    /// Live allocations.
    size_t size() const { return m_live; }
    /// Slots ever taken (live or free): the bound for walking them with HandleAt.
    uint32_t slotCount() const { return m_slotCount; }
    /// The handle of the allocation in slot `index`; unset when the slot is free.
    HandleType HandleAt(uint32_t index) const {
        return index < m_slotCount ? HandleType{index, SlotAtConst(index).serial} : HandleType{};
    }

private:
    static constexpr uint32_t kBlockBits = 8;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;
    static constexpr uint32_t kBlockMask = kBlockSize - 1;

    struct Slot {
        uint32_t serial = 0;
        T value{};
    };

    Slot& SlotAt(uint32_t index) { return m_blocks[index >> kBlockBits][index & kBlockMask]; }
    const Slot& SlotAtConst(uint32_t index) const {
        return m_blocks[index >> kBlockBits][index & kBlockMask];
    }

    // Each block is sized once and never grows, so a slot never moves (the outer vector moves
    // only the blocks' buffers). <memory> would triple what including the pool costs.
    std::vector<std::vector<Slot>> m_blocks;
    std::vector<uint32_t> m_free;
    uint32_t m_slotCount = 0;
    size_t m_live = 0;
};

} // namespace engine
