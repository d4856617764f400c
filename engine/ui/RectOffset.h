/*
 * Holds four whole-number paddings, compares them field by field and exposes them to reflection.
 */
#pragma once
// Padding inside a layout group, in canvas units.
#include "engine/core/ReflectionFwd.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    // Total taken from the width: left 4 and right 6 give 10.
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("left", &RectOffset::left);
        t.Field("right", &RectOffset::right);
        t.Field("top", &RectOffset::top);
        t.Field("bottom", &RectOffset::bottom);
    }
};

} // namespace engine
