#pragma once
// A timed action: it starts (Play), runs for a while and reports its end once through its
// finish callback (Finish). Acts combine into trees with ActSerial and ActParallel; a group
// is an act itself. Plain objects, shared through std::shared_ptr by whoever builds the tree.
//
// Life: created -> Play (running) -> Finish (callback ran once) -> may Play again. Stop ends
// a run without a finish; Release detaches the act for good (no callback, no pending start,
// no delay). Main thread only.
#include <functional>

#include "engine/tween/Timer.h"

class Act {
public:
    using OnFinishCallBack = std::function<void(Act*)>;

    Act() = default;
    virtual ~Act();
    Act(const Act&) = delete;
    Act& operator=(const Act&) = delete;

    /// Starts the work. Base: clears the finished and released marks.
    virtual void Play();
    /// Ends a run without reporting; base: cancels a pending delayed start.
    virtual void Stop();
    /// Marks the act finished and runs the finish callback, once per Play.
    virtual void Finish();
    /// Detaches the act: drops the callback, cancels a pending start, delay back to 0.
    virtual void Release();

    /// Starts the act the way a group starts a child: at once without a delay, otherwise once,
    /// when the delay (game time) has passed; Stop cancels the pending start.
    void BeginPlay();
    /// Replaces the finish callback.
    void SetFinishCallBack(OnFinishCallBack callBack);
    /// Seconds a BeginPlay waits before starting.
    void SetDely(float delyTime);

    bool isFinished() const { return m_finish; }
    bool isReleased() const { return m_release; }
    float delayTime() const { return m_delayTime; }
    /// A delayed start is pending.
    bool isStartPending() const { return m_timer.Active(); }

private:
    OnFinishCallBack m_finishCallBack;
    engine::Timer m_timer;
    float m_delayTime = 0;
    bool m_finish = false;
    bool m_release = false;
};
