// The referee is only worth its silence if it speaks up: each row plays a short game with one
// fault of the kind a handler could have, and expects the referee to name the rule it breaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <variant>

#include "tests/random_play/game_player.h"
#include "tests/random_play/mutant_form.h"
#include "tests/random_play/mutant_runtime.h"
#include "tests/random_play/shrink.h"
#include "window/layout.h"

namespace random_play {
namespace {

using namespace std::chrono_literals;
using namespace korvo::control;
using namespace korvo::timer;
using forms::sim::Event;
using forms::sim::Handler;

// A game that reaches every kind of step: a beat of quotes, a unit box with a number and one
// without, both deals, the clock, Stop.
PlayScript everyKindOfStep() {
    return {Decimal::point,
            {Click{Command3}, Advance{2100ms}, Type{txtBid, "3"}, Type{txtAsk, "abc"},
             Advance{2000ms}, Click{cmdBuy}, Click{cmdSell}, Advance{3000ms}, Click{cmdSell},
             Advance{2500ms}, Click{Command2}, Advance{1000ms}}};
}

PlayScript endingWithExit() {
    PlayScript script = everyKindOfStep();
    script.steps.emplace_back(Click{Command1});
    return script;
}

PlayScript closedAtAPump() {
    return {
        Decimal::point,
        {AtPump{{Handler::tick(tmrAsk), 1, 2}, Event::close()}, Click{Command3}, Advance{3000ms}}};
}

struct RuntimeFaultCase {
    MutantRuntime::Fault fault;
    PlayScript (*script)();
    const char* rule;  // empty: no rule may break
};

class RuntimeFaultTest : public ::testing::TestWithParam<RuntimeFaultCase> {};

TEST_P(RuntimeFaultTest, RefereeNamesTheRuleBroken) {
    const RuntimeFaultCase& row = GetParam();
    GamePlayer::Interposers interposers;
    interposers.runtime = [&row](forms::Runtime& watched) {
        return std::make_unique<MutantRuntime>(watched, row.fault);
    };
    const GameOutcome outcome = GamePlayer().play(row.script(), interposers);
    if (std::string(row.rule).empty()) {
        EXPECT_FALSE(outcome.broken) << *outcome.broken;
    } else {
        ASSERT_TRUE(outcome.broken);
        EXPECT_EQ(ruleOf(*outcome.broken), row.rule) << *outcome.broken;
    }
}

using RF = MutantRuntime::Fault;
INSTANTIATE_TEST_SUITE_P(
    Faults, RuntimeFaultTest,
    ::testing::Values(RuntimeFaultCase{RF::none, everyKindOfStep, ""},
                      RuntimeFaultCase{RF::none, endingWithExit, ""},
                      RuntimeFaultCase{RF::none, closedAtAPump, ""},
                      RuntimeFaultCase{RF::askPriceText, everyKindOfStep, "price display"},
                      RuntimeFaultCase{RF::staleRandom, everyKindOfStep, "price drawn"},
                      RuntimeFaultCase{RF::cashText, everyKindOfStep, "cash display"},
                      RuntimeFaultCase{RF::spreadLine, everyKindOfStep, "spread line"},
                      RuntimeFaultCase{RF::framesSwapped, everyKindOfStep, "frames"},
                      RuntimeFaultCase{RF::timeLine, everyKindOfStep, "time left"},
                      RuntimeFaultCase{RF::unitBoxStuck, everyKindOfStep, "units"},
                      RuntimeFaultCase{RF::inventoryText, everyKindOfStep, "inventory"},
                      RuntimeFaultCase{RF::cueLost, everyKindOfStep, "unit box"},
                      RuntimeFaultCase{RF::clockNotRestarted, everyKindOfStep, "timers"},
                      RuntimeFaultCase{RF::writeAfterEnd, endingWithExit, "after the end"},
                      RuntimeFaultCase{RF::pumpSwallowsEnd, closedAtAPump, "after the end"}));

struct FormFaultCase {
    MutantForm::Fault fault;
    const char* rule;
};

class FormFaultTest : public ::testing::TestWithParam<FormFaultCase> {};

TEST_P(FormFaultTest, RefereeNamesTheRuleBroken) {
    const FormFaultCase& row = GetParam();
    GamePlayer::Interposers interposers;
    interposers.form = [&row](korvo::frmKorvo& window) {
        return std::make_unique<MutantForm>(window, row.fault);
    };
    const GameOutcome outcome = GamePlayer().play(everyKindOfStep(), interposers);
    ASSERT_TRUE(outcome.broken);
    EXPECT_EQ(ruleOf(*outcome.broken), row.rule) << *outcome.broken;
}

using FF = MutantForm::Fault;
INSTANTIATE_TEST_SUITE_P(Faults, FormFaultTest,
                         ::testing::Values(FormFaultCase{FF::dealsCrossed, "cash"},
                                           FormFaultCase{FF::clockTwice, "time left"},
                                           FormFaultCase{FF::spreadIgnored, "spread"},
                                           FormFaultCase{FF::stopIsStart, "time left"}));

// A failing script shrinks to the steps that matter, and the shorter one breaks the same rule.
TEST(ShrinkTest, KeepsTheRuleAndDropsTheRest) {
    GamePlayer::Interposers interposers;
    interposers.runtime = [](forms::Runtime& watched) {
        return std::make_unique<MutantRuntime>(watched, RF::unitBoxStuck);
    };
    const GamePlayer player;
    const Play play = [&](const PlayScript& script) { return player.play(script, interposers); };
    const PlayScript full = everyKindOfStep();

    const PlayScript shortened = shrink(full, play);

    const GameOutcome outcome = play(shortened);
    ASSERT_TRUE(outcome.broken);
    EXPECT_EQ(ruleOf(*outcome.broken), "units");
    EXPECT_LT(shortened.steps.size(), full.steps.size());
    // The bid unit box must still be edited away from the 10 the fault reads.
    EXPECT_TRUE(
        std::any_of(shortened.steps.begin(), shortened.steps.end(), [](const PlayStep& step) {
            const auto* typed = std::get_if<Type>(&step);
            return typed != nullptr && typed->textBox == txtBid;
        }));
}

}  // namespace
}  // namespace random_play
