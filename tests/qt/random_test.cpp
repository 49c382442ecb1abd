/*
 * Draws from the Qt runtime's random numbers to check their range and that reseeding changes the
 * sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/support/qt_test_runtime.h"

namespace {

TEST(RandomTest, ValuesLieInTheHalfOpenUnitInterval) {
    forms::qt::Runtime& app = testRuntime();
    app.reseedRandom();
    // The bounds start at the wrong ends, so the first draw replaces both.
    float lowest = 1;
    float highest = 0;
    for (int draw = 0; draw < 100000; ++draw) {
        const float value = app.nextRandom();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // Of 100000 even draws about 100 fall below 0.001, so missing them all is practically
    // impossible.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(RandomTest, ReseedsInQuickSuccessionStartDifferentSequences) {
    forms::qt::Runtime& app = testRuntime();
    auto drawAfterReseed = [&app] {
        app.reseedRandom();
        std::array<float, 4> values{};
        std::generate(values.begin(), values.end(), [&app] { return app.nextRandom(); });
        return values;
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Arrays are equal when all four draws match, so a single coincidence does no harm.
        const auto first = drawAfterReseed();
        const auto second = drawAfterReseed();
        ASSERT_NE(first, second) << "attempt " << attempt;
    }
}

}  // namespace
