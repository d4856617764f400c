/*
 * Holds the ordered children of an act group and routes their finish reports back to it. Adding a
 * child replaces its finish callback with one that calls OnChildActFinishCallBack, which derived
 * groups override to decide what happens next. The add and remove methods refuse to work while
 * m_playing is set, so the list is edited before Play or after a run has ended.
 */
#include "foundation/ActList.h"

#include <algorithm>

#include "engine/core/Log.h"

using engine::Log;

ActList::ActList()
    : m_self(std::make_shared<ActList*>(this)) {}

ActList::~ActList() = default;

void ActList::OnChildActFinishCallBack(Act* act) {
    (void)act;
}

Act::OnFinishCallBack ActList::ChildCallBack() {
    // The callback holds a weak reference, so a child that outlives its group finds lock() empty
    // and calls nothing.
    std::weak_ptr<ActList*> self = m_self;
    return [self](Act* act) {
        if (auto group = self.lock()) (*group)->OnChildActFinishCallBack(act);
    };
}

void ActList::AddChildAct(ActPtr act) {
    if (!act) {
        Log::Error("行为节点为空");
        return;
    }
    if (m_playing) {
        Log::Error("行为正在播放中，不能新增子节点");
        return;
    }
    if (std::find(m_childAct.begin(), m_childAct.end(), act) != m_childAct.end()) return;
    // An act has a single callback slot: adding it to a second group redirects its reports there,
    // and the first group stops hearing from it.
    act->SetFinishCallBack(ChildCallBack());
    m_childAct.push_back(std::move(act));
    Log::Info("新增行为节点");
}

void ActList::AddChildAct(const ActPtrList* actList) {
    if (!actList) {
        Log::Error("行为节点列表为空");
        return;
    }
    if (m_playing) {
        Log::Error("行为正在播放中，不能新增子节点列表");
        return;
    }
    const ActPtrList copy = *actList; // the list may be this group's own
    for (const ActPtr& act : copy)
        AddChildAct(act);
}

void ActList::RemoveChildAct(const ActPtr& act) {
    if (!act) {
        Log::Error("要移除的子节点为null");
        return;
    }
    if (m_playing) {
        Log::Error("行为正在播放，不能移除子节点");
        return;
    }
    auto it = std::find(m_childAct.begin(), m_childAct.end(), act);
    if (it != m_childAct.end()) m_childAct.erase(it);
}

void ActList::RemoveChildAct(const ActPtrList* listAct) {
    if (!listAct) {
        Log::Error("行为节点列表为空");
        return;
    }
    if (m_playing) {
        Log::Error("行为正在播放中，不能移除子节点列表");
        return;
    }
    // The list passed in may be m_childAct itself, and erasing from the vector being walked would
    // invalidate the loop.
    const ActPtrList copy = *listAct;
    for (const ActPtr& act : copy)
        RemoveChildAct(act);
}
