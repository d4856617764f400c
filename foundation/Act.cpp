#include "foundation/Act.h"

Act::~Act() {
    // A pending start would call into a dead act.
    m_timer.Cancel();
}

void Act::Play() {
    m_finish = false;
    m_release = false;
}

void Act::Stop() {
    if (m_timer.Active()) m_timer.Cancel();
    m_timer.Reset();
}

void Act::Finish() {
    if (m_finish) return;
    m_finish = true;
    if (m_finishCallBack) {
        OnFinishCallBack cb = m_finishCallBack; // the callback may replace or drop itself
        cb(this);
    }
}

void Act::Release() {
    if (m_release) return;
    m_release = true;
    m_finishCallBack = nullptr;
    // A released act is not played again, so its pending start goes too.
    m_timer.Cancel();
    m_timer.Reset();
    m_delayTime = 0;
}

void Act::BeginPlay() {
    // Starts exactly once: a delayed act waits for its delay instead of also starting now.
    if (m_delayTime > 0) {
        m_timer.Cancel();
        m_timer = engine::Timer::After(m_delayTime, [this] { Play(); });
        return;
    }
    Play();
}

void Act::SetFinishCallBack(OnFinishCallBack callBack) {
    m_finishCallBack = std::move(callBack);
}

void Act::SetDely(float delyTime) {
    m_delayTime = delyTime;
}
