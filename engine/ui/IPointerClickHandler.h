#pragma once
// Implemented by components that want click notifications: sent when the pointer goes up over
// the same handler object that took the press.
// Any behaviour may derive from it next to its engine base class.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace engine
