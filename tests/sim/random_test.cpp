/*
 * Checks the random numbers from the raw 64-bit draw up to the runtime that hands them out.
 * fromDraw turns a draw into a float of at least 0 and below 1. A reseed ties the sequence to the
 * virtual instant, so two runtimes at the same instant agree. Values that a test scripts are
 * handed out ahead of that sequence and do not use it up.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "forms/random_source.h"
#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

using forms::RandomSource;

// 16777216 is 2^24, and a float's 24-bit significand holds (2^24 - 1)/2^24 exactly.
constexpr float largestBelowOne = 1.0f - 1.0f / 16777216.0f;

struct Draw {
    std::uint64_t bits;
    float value;
    friend void PrintTo(const Draw& d, std::ostream* os) { *os << std::hex << d.bits; }
};

class FloatFromDrawTest : public ::testing::TestWithParam<Draw> {};

TEST_P(FloatFromDrawTest, TakesTheTop24BitsSoTheValueNeverReachesOne) {
    EXPECT_EQ(RandomSource::fromDraw(GetParam().bits), GetParam().value);
}

// The lowest kept bit is bit 40, worth 1/2^24. The top bit alone gives 2^23/2^24 = 0.5, and all 64
// bits set give (2^24 - 1)/2^24, since dropping the low bits prevents rounding up to one.
INSTANTIATE_TEST_SUITE_P(
    Extremes, FloatFromDrawTest,
    ::testing::Values(Draw{0, 0.0f}, Draw{0x000000FFFFFFFFFFull, 0.0f},  // low bits are dropped
                      Draw{0x0000010000000000ull, 1.0f / 16777216.0f},
                      Draw{0x8000000000000000ull, 0.5f},
                      Draw{0xFFFFFF0000000000ull, largestBelowOne},
                      Draw{std::numeric_limits<std::uint64_t>::max(), largestBelowOne}));

TEST(RandomSourceTest, DrawsSpreadOverTheUnitIntervalAndStayBelowOne) {
    RandomSource source(42);
    float least = 1.0f;
    float greatest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float value = source.next();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        least = std::min(least, value);
        greatest = std::max(greatest, value);
    }
    EXPECT_LT(least, 0.001f);
    EXPECT_GT(greatest, 0.999f);
}

class SimRandomTest : public SimTest {
protected:
    void SetUp() override {
        sim.start(form);
        keepOnly(sim, {});
    }

    std::vector<float> draw(forms::sim::Runtime& runtime, int count) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(runtime.nextRandom());
        }
        return values;
    }
};

TEST_F(SimRandomTest, ScriptedValuesComeFirstThenTheSeededSequenceGoesOnUntouched) {
    sim.advance(1234ms);
    sim.reseedRandom();
    forms::sim::Runtime unscripted;
    ToyForm other{unscripted, {tmrA, tmrB}};
    unscripted.start(other);
    unscripted.advance(1234ms);
    // Reseeding after the advance puts this runtime at the start of the sequence for instant 1234,
    // the same one sim has, whatever its running timers did on the way.
    unscripted.reseedRandom();
    const std::vector<float> seeded = draw(unscripted, 2);

    sim.scriptRandom({0.5f, 0.25f});
    sim.scriptRandom({0.0f});

    EXPECT_EQ(draw(sim, 5), (std::vector<float>{0.5f, 0.25f, 0.0f, seeded[0], seeded[1]}));
    EXPECT_EQ(sim.randomDraws(), 5u);
}

TEST_F(SimRandomTest, AScriptTakesOnlyValuesInTheUnitInterval) {
    for (const float bad : {1.0f, 1.5f, -0.25f, std::nanf("")}) {
        // The good 0.5 must be refused along with the bad value: the draws below start at 0.0, so
        // nothing of these scripts was kept.
        EXPECT_THROW(sim.scriptRandom({0.5f, bad}), std::invalid_argument) << bad;
    }
    sim.scriptRandom({0.0f, largestBelowOne});
    EXPECT_EQ(draw(sim, 2), (std::vector<float>{0.0f, largestBelowOne}));
}

TEST_F(SimRandomTest, AReseedStartsTheSequenceOfTheVirtualInstant) {
    const auto sequenceAt = [this](forms::sim::Runtime& runtime, std::chrono::milliseconds at) {
        // Steps forward by the difference, so a runtime must be asked for its instants in rising
        // order, as the twin is with 1000 and then 1001.
        runtime.advance(at - runtime.now());
        runtime.reseedRandom();
        return draw(runtime, 8);
    };
    forms::sim::Runtime twin;
    ToyForm twinForm{twin, {tmrA, tmrB}};
    twin.start(twinForm);

    const std::vector<float> first = sequenceAt(sim, 1000ms);
    EXPECT_EQ(sequenceAt(twin, 1000ms), first) << "one instant, one sequence";
    EXPECT_NE(sequenceAt(twin, 1001ms), first) << "another instant, another sequence";

    sim.reseedRandom();
    EXPECT_EQ(draw(sim, 8), first) << "a reseed at the same instant starts the sequence again";
}

}  // namespace
}  // namespace toy
