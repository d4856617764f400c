#pragma once
// Runs its children one after another: each starts when the one before it reports its
// finish, and the group finishes after the last. Stopping stops the running child and every
// later one (earlier, finished children are not touched) and reports nothing.
#include "foundation/ActList.h"

class ActSerial : public ActList {
public:
    /// Nothing while playing. Marks the group playing, then starts the first child; a group
    /// without children (or whose children all finish at once) finishes during Play.
    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;
    /// Moves on when the running child reports; reports from any other child are ignored.
    void OnChildActFinishCallBack(Act* act) override;

    void PlayNextAct();
    bool IsAllFinish() const;
    int curIndex() const { return m_curIndex; }

private:
    int m_curIndex = 0;
};
