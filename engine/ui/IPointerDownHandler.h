#pragma once
// Implemented by components that want pointer-down notifications: sent to the nearest
// object (the hit one or an ancestor) that has a handler for it.
// Any behaviour may derive from it next to its engine base class.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

} // namespace engine
