#pragma once
// Delayed calls by operation name and waiting routines, on game time. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

struct OpInfo;

namespace detail {
struct RoutineCore {
    Scheduler* scheduler = nullptr;
    uint64_t id = 0;
    ObjectId owner;
    Routine root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    uint64_t frame = 0; // frame in which the wait began
    double due = 0;
    std::function<bool()> until;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
    explicit RoutineCore(Routine r)
        : root(std::move(r)) {}
};
} // namespace detail

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Game time (seconds) and frame number as the engine advances them.
    void SetClock(double now, uint64_t frame) {
        m_now = now;
        m_frame = frame;
    }
    double now() const { return m_now; }
    uint64_t frame() const { return m_frame; }

    // --- routines ---
    RoutineHandle Start(Routine r, ObjectId owner);
    void Stop(RoutineHandle h);
    void StopAll(ObjectId owner);
    bool IsRunning(RoutineHandle h) const;
    size_t RunningCount() const;
    /// Resumes next-frame, seconds and until waits (the engine calls this after Update).
    void ResumeFrameWaits();
    /// Resumes end-of-frame waits (after rendering).
    void ResumeEndOfFrameWaits();

    // --- delayed calls ---
    void Invoke(ObjectId owner, const OpInfo* op, float delay, float repeatRate);
    /// Cancels the owner's pending calls of `op`, or all of them when `op` is empty.
    void CancelInvoke(ObjectId owner, std::string_view op);
    bool IsInvoking(ObjectId owner, std::string_view op) const;
    /// Runs the calls that are due (after Update, before the routines).
    void RunDueInvokes();

private:
    friend void detail::Suspend(Routine::Handle, detail::WaitKind, double, std::function<bool()>);
    void Step(detail::RoutineCore& c);
    void Sweep();

    struct PendingInvoke {
        ObjectId owner;
        const OpInfo* op;
        double due;
        float repeat; // <= 0: once
        uint64_t order;
        bool cancelled = false;
    };

    double m_now = 0;
    uint64_t m_frame = 0;
    uint64_t m_nextId = 1;
    uint64_t m_nextOrder = 1;
    std::vector<std::unique_ptr<detail::RoutineCore>> m_routines;
    std::vector<PendingInvoke> m_invokes;
    bool m_inInvokes = false;
};

} // namespace engine
