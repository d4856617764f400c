#pragma once
// Implemented by components that want pointer-up notifications: sent to the object that took
// the press.
// Any behaviour may derive from it next to its engine base class.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace engine
