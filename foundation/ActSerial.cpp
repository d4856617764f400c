/*
 * Runs children in list order, with m_curIndex marking the one in progress. Play starts at index
 * 0, PlayNextAct starts the child at the index, and each accepted finish report advances the index
 * and calls PlayNextAct again until the index reaches the child count and Finish runs.
 */
#include "foundation/ActSerial.h"

#include <algorithm>

void ActSerial::Play() {
    if (m_playing) return;
    // Marks first: a child finishing during its own start must find the group playing, and
    // an empty group must end up finished, not playing.
    m_curIndex = 0;
    m_playing = true;
    Act::Play();
    PlayNextAct();
}

void ActSerial::PlayNextAct() {
    if (m_curIndex < int(m_childAct.size()))
        if (ActPtr child = m_childAct[size_t(m_curIndex)]) child->BeginPlay();
    // A child that finishes inside BeginPlay re-enters this method, so the group may already have
    // finished here; testing m_playing avoids a second Finish.
    if (m_playing && IsAllFinish()) Finish();
}

void ActSerial::OnChildActFinishCallBack(Act* act) {
    if (!m_playing || m_curIndex >= int(m_childAct.size()) || m_childAct[size_t(m_curIndex)].get() != act)
        return;
    ++m_curIndex;
    PlayNextAct();
}

void ActSerial::Finish() {
    m_playing = false;
    Act::Finish();
}

void ActSerial::Stop() {
    Act::Stop();
    const ActPtrList children = m_childAct;
    for (size_t i = size_t(std::max(0, m_curIndex)); i < children.size(); ++i)
        if (children[i]) children[i]->Stop();
    m_playing = false;
    // Moving the index past the end makes a repeated Stop touch no child.
    m_curIndex = int(m_childAct.size());
}

void ActSerial::Release() {
    Act::Release();
    m_playing = false;
    const ActPtrList children = m_childAct;
    for (const ActPtr& child : children)
        if (child) child->Release();
    m_childAct.clear();
}

bool ActSerial::IsAllFinish() const {
    return m_curIndex >= int(m_childAct.size());
}
