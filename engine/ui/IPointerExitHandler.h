#pragma once
// Implemented by components that want pointer-exit notifications: sent to each object (and
// ancestor) the pointer is no longer over.
// Any behaviour may derive from it next to its engine base class.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

} // namespace engine
