/*
 * Checks the bounds of both Random::Range overloads and that a seed fixes the sequence.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using engine::Random;

TEST(RandomTest, IntegerRangeExcludesTheMaximumAndFloatRangeIncludesBothEnds) {
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    // The possible values are 3, 4, 5 and 6; with 2000 draws it is practically certain that each
    // turns up.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range gives back its first argument, as the empty one above does.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i)
        a.push_back(Random::Range(0, 1000));
    Random::InitState(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Random::Range(0, 1000), a[size_t(i)]);
}
