/*
 * Holds four state colours and a multiplier as a plain value with defaults, memberwise comparison
 * and reflection.
 */
#pragma once
// The tints a button gives its target graphic in each state.
#include "engine/core/Math.h"
#include "engine/core/ReflectionFwd.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;

    // Compares every field exactly, colorMultiplier included, so two blocks with equal colours but
    // different multipliers are unequal.
    bool operator==(const ColorBlock&) const = default;

    // A field added to the struct has to be listed here too, or reflection does not see it.
    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("normalColor", &ColorBlock::normalColor);
        t.Field("highlightedColor", &ColorBlock::highlightedColor);
        t.Field("pressedColor", &ColorBlock::pressedColor);
        t.Field("disabledColor", &ColorBlock::disabledColor);
        t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    }
};

} // namespace engine
