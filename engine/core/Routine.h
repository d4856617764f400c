#pragma once
// Waiting routines as C++20 coroutines. A behaviour starts one with StartCoroutine; inside,
//
//     co_await engine::NextFrame{};        // resume next frame, after Update
//     co_await engine::EndOfFrame{};       // resume after this frame has been rendered
//     co_await engine::Seconds{0.5f};      // resume once 0.5 s of game time has passed
//     co_await engine::WaitUntil{[&] { return op.isDone(); }};
//     co_await *asyncOperation;            // scene loads, web requests
//     co_await OtherRoutine();             // run a routine as a step of this one
//
// A routine stops when its owner is destroyed or deactivated, or when stopped by handle.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Scheduler;

namespace detail {
struct RoutineCore;
}

/// Names a started routine; stays valid (and answers "not running") after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineCore* core = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& o) noexcept
        : m_h(std::exchange(o.m_h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_h) m_h.destroy();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_h) m_h.destroy();
    }

    /// Awaiting a routine runs it as a step of the awaiting one.
    struct SubAwaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) {
            child.promise().core = parent.promise().core;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {}
    };
    SubAwaiter operator co_await() & { return {m_h}; }
    SubAwaiter operator co_await() && { return {m_h}; }

private:
    friend class Scheduler;
    explicit Routine(Handle h)
        : m_h(h) {}
    void Reset() {
        if (m_h) m_h.destroy();
        m_h = {};
    }
    Handle m_h;
};

namespace detail {
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until };
void Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until);
} // namespace detail

struct NextFrame {
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h) { detail::Suspend(h, detail::WaitKind::NextFrame, 0, {}); }
    void await_resume() {}
};

struct EndOfFrame {
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h) { detail::Suspend(h, detail::WaitKind::EndOfFrame, 0, {}); }
    void await_resume() {}
};

/// Game-time wait; like every wait it takes at least one frame, even for 0 seconds.
struct Seconds {
    float seconds = 0;
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h) { detail::Suspend(h, detail::WaitKind::Seconds, seconds, {}); }
    void await_resume() {}
};

/// Resumes at the first frame (after Update) where the condition holds; checked each frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() { return condition(); }
    void await_suspend(Routine::Handle h) { detail::Suspend(h, detail::WaitKind::Until, 0, condition); }
    void await_resume() {}
};

} // namespace engine
