#pragma once
// Starts all its children together and finishes once every one of them has reported its
// finish (a child reporting twice counts once). Stopping stops the children that have not
// finished and reports nothing.
#include "foundation/ActList.h"

class ActParallel : public ActList {
public:
    /// Logs "行为正在播放中" and does nothing while playing. Starts every child (BeginPlay)
    /// from an empty finished list; without children it logs "该行为没有子行为节点" and
    /// finishes at once.
    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;
    void OnChildActFinishCallBack(Act* act) override;

    bool IsAllFinish() const;
    size_t finishedCount() const { return m_finishChildAct.size(); }

private:
    std::vector<Act*> m_finishChildAct;
};
