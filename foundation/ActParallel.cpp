#include "foundation/ActParallel.h"

#include <algorithm>

#include "engine/core/Log.h"

void ActParallel::Play() {
    if (m_playing) {
        engine::Log::Error("行为正在播放中");
        return;
    }
    if (m_childAct.empty()) engine::Log::Error("该行为没有子行为节点");
    Act::Play();
    // A replay counts its children afresh; the marks are set before the children start, so
    // a child that finishes during its own start is counted and can finish the group.
    m_finishChildAct.clear();
    m_playing = true;
    const ActPtrList children = m_childAct;
    for (const ActPtr& child : children)
        if (child) child->BeginPlay();
    if (m_playing && IsAllFinish()) Finish();
}

void ActParallel::OnChildActFinishCallBack(Act* act) {
    if (!act || !m_playing) return;
    if (std::find(m_finishChildAct.begin(), m_finishChildAct.end(), act) != m_finishChildAct.end()) return;
    m_finishChildAct.push_back(act);
    if (IsAllFinish()) Finish();
}

void ActParallel::Finish() {
    // Not playing before the callback runs, so the callback may play the group again.
    m_playing = false;
    Act::Finish();
}

void ActParallel::Stop() {
    Act::Stop();
    const ActPtrList children = m_childAct;
    for (const ActPtr& child : children) {
        if (!child) continue;
        if (std::find(m_finishChildAct.begin(), m_finishChildAct.end(), child.get()) !=
            m_finishChildAct.end())
            continue;
        child->Stop();
        m_finishChildAct.push_back(child.get());
    }
    m_playing = false;
}

void ActParallel::Release() {
    Act::Release();
    const ActPtrList children = m_childAct;
    for (const ActPtr& child : children)
        if (child) child->Release();
    m_childAct.clear();
    m_finishChildAct.clear();
    m_playing = false;
}

bool ActParallel::IsAllFinish() const {
    return m_finishChildAct.size() >= m_childAct.size();
}
