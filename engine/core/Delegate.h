#pragma once
// Callbacks with identity, so that one can be removed again the way it was added:
// a member function of an object compares equal to the same member of the same object;
// a lambda compares equal only to copies of the same Delegate.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

template <class Sig> class Delegate;

template <class R, class... A> class Delegate<R(A...)> {
public:
    Delegate() = default;
    template <class C>
    Delegate(C* object, R (C::*method)(A...))
        : m_fn([object, method](A... a) { return (object->*method)(a...); }) {
        m_key.object = object;
        static_assert(sizeof(method) <= sizeof(m_key.method));
        std::memcpy(m_key.method.data(), &method, sizeof(method));
    }
    template <class F>
    requires(std::is_invocable_r_v<R, F&, A...> && !std::is_same_v<std::decay_t<F>, Delegate>) Delegate(F f)
        : m_fn(std::move(f)) { // NOLINT: implicit from lambdas on purpose
        static std::atomic<uint64_t> next{1};
        m_key.token = next++;
    }

    R operator()(A... a) const { return m_fn(a...); }
    explicit operator bool() const { return bool(m_fn); }
    bool operator==(const Delegate& o) const { return m_key == o.m_key; }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        uint64_t token = 0;
        bool operator==(const Key&) const = default;
    };
    std::function<R(A...)> m_fn;
    Key m_key;
};

/// An ordered list of delegates called in turn; removal takes the last equal entry.
template <class Sig> class MulticastDelegate;

template <class... A> class MulticastDelegate<void(A...)> {
public:
    using Entry = Delegate<void(A...)>;
    MulticastDelegate() = default;
    MulticastDelegate(Entry d) { // NOLINT
        if (d) m_list.push_back(std::move(d));
    }
    template <class C>
    MulticastDelegate(C* object, void (C::*method)(A...))
        : MulticastDelegate(Entry(object, method)) {}
    template <class F>
    requires(std::is_invocable_v<F&, A...> && !std::is_same_v<std::decay_t<F>, MulticastDelegate> &&
             !std::is_same_v<std::decay_t<F>, Entry>) MulticastDelegate(F f)
        : MulticastDelegate(Entry(std::move(f))) {} // NOLINT

    MulticastDelegate& operator+=(const MulticastDelegate& o) {
        m_list.insert(m_list.end(), o.m_list.begin(), o.m_list.end());
        return *this;
    }
    /// Removes the last run of entries equal to `o`'s list, as a unit.
    MulticastDelegate& operator-=(const MulticastDelegate& o) {
        const size_t n = o.m_list.size();
        if (n == 0 || n > m_list.size()) return *this;
        for (size_t i = m_list.size() - n + 1; i-- > 0;)
            if (std::equal(o.m_list.begin(), o.m_list.end(), m_list.begin() + long(i))) {
                m_list.erase(m_list.begin() + long(i), m_list.begin() + long(i + n));
                break;
            }
        return *this;
    }
    /// Calls every entry; entries added or removed meanwhile take effect next time.
    void operator()(A... a) const {
        auto snapshot = m_list;
        for (auto& d : snapshot)
            d(a...);
    }
    bool empty() const { return m_list.empty(); }
    size_t size() const { return m_list.size(); }
    void clear() { m_list.clear(); }

private:
    std::vector<Entry> m_list;
};

} // namespace engine
