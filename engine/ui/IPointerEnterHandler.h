#pragma once
// Implemented by components that want pointer-enter notifications: sent to the object the
// pointer moved onto and to each of its ancestors it was not already over.
// Any behaviour may derive from it next to its engine base class.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

} // namespace engine
