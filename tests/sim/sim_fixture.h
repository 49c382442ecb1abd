#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "forms/sim/runtime.h"
#include "tests/support/toy_form.h"

namespace toy {

using namespace std::chrono_literals;
using forms::sim::Event;
using forms::sim::Handler;
using forms::sim::PumpPoint;
using Strings = std::vector<std::string>;

// Leaves only the given timers enabled, so a trace shows just what a test is about.
inline void keepOnly(forms::sim::Runtime& sim, const std::vector<forms::TimerId>& timers) {
    for (std::size_t i = 0; i < layout().timers.size(); ++i) {
        const forms::TimerId timer{i};
        sim.setTimerEnabled(timer, std::find(timers.begin(), timers.end(), timer) != timers.end());
    }
}

// The virtual instants at which the runtime entered handler, in milliseconds.
inline std::vector<long long> entryTimes(const forms::sim::Trace& trace, Handler handler) {
    std::vector<long long> times;
    for (const forms::sim::TraceEntry& entry : trace.entries()) {
        if (entry.kind == forms::sim::TraceEntry::Kind::Enter && entry.handler == handler) {
            times.push_back(entry.at.count());
        }
    }
    return times;
}

// A runtime and the toy form, its two timers of one second running, with short names for what
// the tests read most.
class SimTest : public ::testing::Test {
protected:
    Strings calls() const { return sim.trace().calls(); }
    Strings lines() const { return sim.trace().lines(); }

    forms::sim::Runtime sim;
    ToyForm form{sim, {tmrA, tmrB}};
};

}  // namespace toy
