#pragma once
// The common part of the act groups: the children in order and the playing mark. Children
// may be added or removed only while the group is not playing; misuse is logged (error
// level) and ignored.
#include <memory>
#include <vector>

#include "foundation/Act.h"

class ActList : public Act {
public:
    using ActPtr = std::shared_ptr<Act>;
    using ActPtrList = std::vector<ActPtr>;

    ActPtrList m_childAct;
    /// Started and not yet finished, stopped or released.
    bool m_playing = false;

    ActList();
    ~ActList() override;

    /// Called by a child when it finishes; base: nothing.
    virtual void OnChildActFinishCallBack(Act* act);

    /// Appends `act` and makes this group its finish callback; an act already here is skipped.
    void AddChildAct(ActPtr act);
    void AddChildAct(const ActPtrList* actList);
    void AddChildAct(const ActPtrList& actList) { AddChildAct(&actList); }
    /// Removes `act` when present; it keeps its finish callback (which goes quiet once this
    /// group is gone).
    void RemoveChildAct(const ActPtr& act);
    void RemoveChildAct(const ActPtrList* listAct);
    void RemoveChildAct(const ActPtrList& listAct) { RemoveChildAct(&listAct); }

protected:
    /// The finish callback handed to children: reaches this group while it exists.
    OnFinishCallBack ChildCallBack();

private:
    std::shared_ptr<ActList*> m_self; // expires with the group
};
