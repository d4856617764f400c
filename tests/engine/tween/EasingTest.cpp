/*
 * Checks the easing curves, which turn a progress from 0 to 1 into an eased value. The tests go
 * from what holds for every curve, the fixed ends and the clamping, to exact values of single
 * curves, then to the shape of groups: symmetry, overshoot and steady rise. Evaluate is called
 * with nothing but a curve and a progress, so there is no state to set up and the order of the
 * checks does not matter.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::EaseType;
using engine::Easing;

namespace {

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The position in the list must equal the enum value, so a curve inserted in the middle would
    // shift the later ones and fail below. A new curve also changes this count.
    ASSERT_EQ(Easing::All().size(), 34u);
    for (size_t i = 0; i < Easing::All().size(); ++i) {
        EaseType e = Easing::All()[i];
        SCOPED_TRACE(std::string(engine::EnumName(e)));
        EXPECT_EQ(int(e), int(i)); // values are fixed by position
        EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-5f);
        // Outside 0..1 the progress is clamped.
        EXPECT_NEAR(Easing::Evaluate(e, -0.5f), 0.f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.5f), 1.f, 1e-5f);
    }
}

TEST(EasingTest, SpotValues) {
    struct Case {
        EaseType e;
        float t, want;
    };
    const float pi = 3.14159265f;
    // The wanted values come from the usual formulas. Quad in at 0.5 is 0.5 squared, 0.25, and
    // quad out mirrors it to 0.75. Expo in at 0.5 is 2 to the power of -5, 0.03125. Circ in at 0.6
    // is 1 - sqrt(1 - 0.36) = 0.2. Bounce in is bounce out turned round, so where the one touches
    // 1 the other touches 0.
    const Case cases[] = {
        {EaseType::none, 0.25f, 0.25f},
        {EaseType::linear, 0.4f, 0.4f},
        {EaseType::easeInQuad, 0.5f, 0.25f},
        {EaseType::easeOutQuad, 0.5f, 0.75f},
        {EaseType::easeInOutQuad, 0.25f, 0.125f},
        {EaseType::easeInOutQuad, 0.75f, 0.875f},
        {EaseType::easeInCubic, 0.5f, 0.125f},
        {EaseType::easeOutCubic, 0.5f, 0.875f},
        {EaseType::easeInQuart, 0.5f, 0.0625f},
        {EaseType::easeOutQuart, 0.5f, 0.9375f},
        {EaseType::easeInQuint, 0.5f, 0.03125f},
        {EaseType::easeOutQuint, 0.5f, 0.96875f},
        {EaseType::easeInSine, 0.5f, 1 - std::cos(pi / 4)},
        {EaseType::easeOutSine, 0.5f, std::sin(pi / 4)},
        {EaseType::easeInExpo, 0.5f, 0.03125f},
        {EaseType::easeOutExpo, 0.5f, 0.96875f},
        {EaseType::easeInCirc, 0.6f, 0.2f},
        {EaseType::easeOutCirc, 0.4f, 0.8f},
        {EaseType::easeOutBounce, 1 / 2.75f, 1.f},      // the first hop lands on the end
        {EaseType::easeOutBounce, 1.5f / 2.75f, 0.75f}, // top of the second hop
        {EaseType::easeInBounce, 1 - 1 / 2.75f, 0.f},
        {EaseType::spring, 0.2f, 1.f}, // first reaches the end at a fifth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.e)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Easing::Evaluate(c.e, c.t), c.want, 1e-4f);
    }
}

TEST(EasingTest, InOutCurvesPassTheMiddleAtTheMiddle) {
    for (EaseType e :
         {EaseType::easeInOutQuad, EaseType::easeInOutCubic, EaseType::easeInOutQuart,
          EaseType::easeInOutQuint, EaseType::easeInOutSine, EaseType::easeInOutExpo, EaseType::easeInOutCirc,
          EaseType::easeInOutBounce, EaseType::easeInOutBack, EaseType::easeInOutElastic}) {
        SCOPED_TRACE(std::string(engine::EnumName(e)));
        EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-5f);
        // Symmetric about the middle.
        EXPECT_NEAR(Easing::Evaluate(e, 0.3f) + Easing::Evaluate(e, 0.7f), 1.f, 1e-4f);
    }
}

TEST(EasingTest, OvershootingCurvesLeaveTheRangeAndTheOthersStayMonotone) {
    auto extremes = [](EaseType e) {
        // Starting at 0 and 1 makes lo and hi record only what goes beyond the range; a curve that
        // stays inside leaves both unchanged.
        float lo = 0, hi = 1;
        bool monotone = true;
        float prev = 0;
        for (int i = 0; i <= 1000; ++i) {
            float v = Easing::Evaluate(e, i / 1000.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The small slack keeps rounding from being taken for a fall.
            if (v < prev - 1e-6f) monotone = false;
            prev = v;
        }
        return std::tuple{lo, hi, monotone};
    };
    struct Case {
        EaseType e;
        bool under, over;
    };
    const Case overshooting[] = {
        {EaseType::easeInBack, true, false},     {EaseType::easeOutBack, false, true},
        {EaseType::easeInOutBack, true, true},   {EaseType::easeInElastic, true, false},
        {EaseType::easeOutElastic, false, true}, {EaseType::easeInOutElastic, true, true},
        {EaseType::spring, false, true},         {EaseType::punch, false, true},
    };
    for (const Case& c : overshooting) {
        SCOPED_TRACE(std::string(engine::EnumName(c.e)));
        auto [lo, hi, monotone] = extremes(c.e);
        // A hundredth beyond the range is asked for, so rounding at the ends does not count as
        // overshoot.
        EXPECT_EQ(lo < -0.01f, c.under);
        EXPECT_EQ(hi > 1.01f, c.over);
        // A curve that leaves the range has to turn back to end at 1 or to rise again from below
        // 0, so it must fall somewhere.
        EXPECT_FALSE(monotone);
    }
    // The bounce curves are in neither list: they fall between hops without leaving the range.
    for (EaseType e : {EaseType::none, EaseType::easeInQuad, EaseType::easeOutQuart, EaseType::easeInOutSine,
                       EaseType::easeOutExpo, EaseType::easeInCirc, EaseType::linear}) {
        SCOPED_TRACE(std::string(engine::EnumName(e)));
        auto [lo, hi, monotone] = extremes(e);
        EXPECT_GE(lo, 0.f);
        EXPECT_LE(hi, 1.f);
        EXPECT_TRUE(monotone);
    }
}

TEST(EasingTest, SpringAndPunchDiffer) {
    // The punch jabs past the end sooner and settles faster than the spring.
    EXPECT_GT(Easing::Evaluate(EaseType::punch, 1 / 6.f), 1.1f);
    // A sixth comes before the fifth at which the spring first reaches the end, so it is still
    // short of 1.
    EXPECT_LT(Easing::Evaluate(EaseType::spring, 1 / 6.f), 1.f);
    EXPECT_NEAR(Easing::Evaluate(EaseType::punch, 0.6f), 1.f, 0.01f);
    // The spring may be on either side of the end while it swings, so only the distance is
    // checked.
    EXPECT_GT(std::fabs(Easing::Evaluate(EaseType::spring, 0.4f) - 1.f), 0.1f);
}

} // namespace
