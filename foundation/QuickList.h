#pragma once
// A minimal growable array list with its storage exposed: `buffer` is the storage (its size
// is the capacity), `size` the number of elements in use from index 0. Slots at and beyond
// `size` may still hold stale elements. Growth: twice the capacity, at least 32.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

template <class T> class QuickList {
public:
    std::vector<T> buffer;
    int size = 0;

    QuickList()
        : buffer(8) {}
    explicit QuickList(int capacity)
        : buffer(size_t(std::max(0, capacity))) {}

    int Count() const { return size; }
    int capacity() const { return int(buffer.size()); }

    /// Slot i of the storage (checked against the capacity, not against `size`); an index
    /// outside the storage is logged and reaches a scratch slot instead.
    T& operator[](int i) {
        if (i < 0 || i >= capacity()) return OutOfRange(i);
        return buffer[size_t(i)];
    }
    const T& operator[](int i) const { return const_cast<QuickList&>(*this)[i]; }

    void AllocateMore() {
        std::vector<T> grown(std::max<size_t>(buffer.size() * 2, 32));
        if (size > 0) std::move(buffer.begin(), buffer.end(), grown.begin());
        buffer = std::move(grown);
    }

    void Add(T item) {
        if (buffer.empty() || size == capacity()) AllocateMore();
        buffer[size_t(size++)] = std::move(item);
    }

    /// Forgets the elements; the storage and what it holds stay.
    void Clear() { size = 0; }
    /// Drops the storage.
    void Release() {
        buffer = {};
        size = 0;
    }

    /// Removes the first element equal to `item` among those in use.
    void Remove(const T& item) {
        for (int i = 0; i < size; ++i)
            if (buffer[size_t(i)] == item) {
                RemoveAt(i);
                return;
            }
    }

    /// Removes element `index`; the later ones move down and the old last slot keeps its
    /// element. A negative index is logged and ignored.
    void RemoveAt(int index) {
        if (buffer.empty() || index >= size) return;
        if (index < 0) {
            engine::Log::Error("QuickList.RemoveAt: negative index " + std::to_string(index));
            return;
        }
        --size;
        buffer[size_t(index)] = T{};
        for (int j = index; j < size; ++j)
            buffer[size_t(j)] = buffer[size_t(j) + 1];
    }

    /// Shrinks the storage to exactly the elements in use (none when empty).
    void Trim() {
        if (size == 0) {
            buffer = {};
        } else if (size < capacity()) {
            std::vector<T> exact(buffer.begin(), buffer.begin() + size);
            buffer = std::move(exact);
        }
    }

    /// Trim(), then the storage itself (not a copy).
    std::vector<T>& ToArray() {
        Trim();
        return buffer;
    }

private:
    T& OutOfRange(int i) {
        engine::Log::Error("QuickList: index " + std::to_string(i) + " is outside the storage of " +
                           std::to_string(capacity()));
        m_scratch = T{};
        return m_scratch;
    }
    T m_scratch{};
};
