/*
 * Runs coroutines and delayed calls against a clock that the engine sets with SetClock. Start runs
 * a routine at once up to its first wait; Suspend records that wait in the routine's core, and the
 * two Resume passes step it again once the wait is over. Invokes sit in a separate list that
 * RunDueInvokes works through by due time. Entries are marked done or cancelled first and erased
 * in a sweep afterwards, because routines and calls may reach back into the scheduler while a pass
 * is going through its lists.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

// A finished sub-routine hands control straight to the routine awaiting it; a finished root has no
// continuation, so control returns to the resume() in Step.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A failed step ends the whole routine, not just the sub-routine.
    if (p.continuation && !(p.core && p.core->done)) return p.continuation;
    if (p.core) p.core->done = true;
    return std::noop_coroutine();
}

// Rethrows to tell exception types apart. Setting done makes the final awaiter skip the
// continuation, so the awaiting routines do not go on after a failed step.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::EngineF(LogLevel::Error, "routine", "a waiting routine failed: {}", e.what());
    } catch (...) {
        Log::Engine(LogLevel::Error, "routine", "a waiting routine failed");
    }
    if (core) core->done = true;
}

// The innermost waiting routine becomes the leaf, which is what Step resumes. A wait of 0.5 s
// begun at time 10 is due at 10.5.
void detail::Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineCore* c = h.promise().core;
    if (!c) return; // only reachable for a routine nobody started; it simply stays suspended
    c->leaf = h;
    c->wait = kind;
    c->frame = c->scheduler->frame();
    c->due = c->scheduler->now() + seconds;
    c->until = std::move(until);
}

Scheduler::~Scheduler() {
    // Frames may run destructors that reach back here; stop everything first.
    for (auto& c : m_routines)
        c->done = true;
    // Destructors run by clear() may call Stop or IsRunning, which walk m_routines, so they must
    // find it empty.
    auto doomed = std::move(m_routines);
    m_routines.clear();
    doomed.clear();
}

RoutineHandle Scheduler::Start(Routine r, ObjectId owner) {
    if (!r.m_h) return {};
    auto core = std::make_unique<detail::RoutineCore>(std::move(r));
    core->scheduler = this;
    core->id = m_nextId++;
    core->owner = owner;
    // The promise needs its core before the first Step, or Suspend would drop the first wait.
    core->root.m_h.promise().core = core.get();
    core->leaf = core->root.m_h;
    // The core lives on the heap, so this reference holds even when the routine starts others and
    // the vector grows.
    detail::RoutineCore& c = *core;
    m_routines.push_back(std::move(core));
    RoutineHandle h{c.id};
    Step(c);
    return h;
}

// Destroying a frame while it executes is not allowed, so a Stop from inside the routine only sets
// stopRequested and the frames are released here, after resume() returns.
void Scheduler::Step(detail::RoutineCore& c) {
    c.wait = detail::WaitKind::None;
    c.running = true;
    c.leaf.resume();
    c.running = false;
    if (c.stopRequested || c.root.m_h.done()) c.done = true;
    if (c.done) c.root.Reset();
}

void Scheduler::Stop(RoutineHandle h) {
    for (auto& c : m_routines)
        if (c->id == h.id && !c->done) {
            if (c->running) {
                c->stopRequested = true;
            } else {
                c->done = true;
                c->root.Reset();
            }
        }
}

void Scheduler::StopAll(ObjectId owner) {
    for (auto& c : m_routines)
        if (c->owner == owner && !c->done) Stop({c->id});
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    for (auto& c : m_routines)
        if (c->id == h.id) return !c->done;
    return false;
}

size_t Scheduler::RunningCount() const {
    size_t n = 0;
    for (auto& c : m_routines)
        n += !c->done;
    return n;
}

void Scheduler::ResumeFrameWaits() {
    using detail::WaitKind;
    // Routines started during this pass lie beyond n and are left for a later one.
    size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineCore& c = *m_routines[i];
        // A wait begun in frame 7 is resumed in frame 8 at the earliest, even with zero seconds.
        if (c.done || c.frame >= m_frame) continue;
        bool ready = false;
        switch (c.wait) {
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::Seconds:
            ready = m_now >= c.due;
            break;
        case WaitKind::Until:
            ready = !c.until || c.until();
            break;
        default:
            break;
        }
        if (ready) Step(c);
    }
    Sweep();
}

void Scheduler::ResumeEndOfFrameWaits() {
    // Ids are gathered first, so a routine that waits for the end of the frame again is not
    // resumed twice in one pass.
    std::vector<uint64_t> ready;
    for (auto& c : m_routines)
        if (!c->done && c->wait == detail::WaitKind::EndOfFrame) ready.push_back(c->id);
    for (uint64_t id : ready)
        for (size_t i = 0; i < m_routines.size(); ++i)
            if (m_routines[i]->id == id && !m_routines[i]->done) {
                Step(*m_routines[i]);
                break;
            }
    Sweep();
}

void Scheduler::Sweep() {
    std::erase_if(m_routines, [](const auto& c) { return c->done && !c->running; });
}

void Scheduler::Invoke(ObjectId owner, const OpInfo* op, float delay, float repeatRate) {
    if (!op) return;
    m_invokes.push_back({owner, op, m_now + std::max(0.f, delay), repeatRate, m_nextOrder++});
}

void Scheduler::CancelInvoke(ObjectId owner, std::string_view op) {
    bool any = false;
    for (auto& p : m_invokes)
        if (p.owner == owner && !p.cancelled && (op.empty() || p.op->name == op)) any = p.cancelled = true;
    // Every destroyed component cancels its calls: most have none to take out.
    if (any && !m_inInvokes) std::erase_if(m_invokes, [](const PendingInvoke& p) { return p.cancelled; });
}

// A one-time call is marked cancelled before it runs, so from inside it this no longer counts it;
// a repeating one still counts.
bool Scheduler::IsInvoking(ObjectId owner, std::string_view op) const {
    for (auto& p : m_invokes)
        if (!p.cancelled && p.owner == owner && (op.empty() || p.op->name == op)) return true;
    return false;
}

void Scheduler::RunDueInvokes() {
    // Calls made due by this very pass (a zero delay scheduled from inside a call) wait for
    // the next frame, so one frame cannot loop forever.
    std::vector<std::pair<double, uint64_t>> due;
    for (auto& p : m_invokes)
        if (!p.cancelled && p.due <= m_now) due.emplace_back(p.due, p.order);
    if (due.empty()) return;
    // Earlier due times run first, and equal ones in the order they were scheduled.
    std::sort(due.begin(), due.end());
    m_inInvokes = true;
    for (const auto& entry : due) {
        // A named copy: clang 14 cannot capture a structured binding in a lambda.
        const uint64_t order = entry.second;
        auto it = std::find_if(m_invokes.begin(), m_invokes.end(), [&](auto& p) { return p.order == order; });
        if (it == m_invokes.end() || it->cancelled) continue;
        ObjectId owner = it->owner;
        const OpInfo* op = it->op;
        // Settled before the call, so that the call can cancel its own repetition. The interval is
        // added to the due time, not to now: due 1.0, repeat 0.5, now 2.2 runs once and becomes
        // 1.5, then catches up by one call per pass.
        if (it->repeat > 0)
            it->due += it->repeat;
        else
            it->cancelled = true;
        Object* o = ObjectTable::Find(owner);
        // With its owner gone or going, even a repeating call is dropped for good.
        if (!o || o->IsDestroying() || !o->type() || !o->type()->fromObject) {
            if (it = std::find_if(m_invokes.begin(), m_invokes.end(),
                                  [&](auto& p) { return p.order == order; });
                it != m_invokes.end())
                it->cancelled = true;
            continue;
        }
        ReadContext ctx;
        op->call(o->type()->fromObject(o), {}, ctx);
        for (auto& e : ctx.errors)
            Log::EngineF(LogLevel::Error, "invoke", "{}.{}: {}", o->type()->fullName, op->name, e);
    }
    m_inInvokes = false;
    std::erase_if(m_invokes, [](const PendingInvoke& p) { return p.cancelled; });
}

} // namespace engine
