#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "forms/sim/runtime.h"
#include "tests/sim/toy_form.h"

namespace toy {

using namespace std::chrono_literals;
using forms::sim::Event;
using forms::sim::Handler;
using forms::sim::PumpPoint;
using Strings = std::vector<std::string>;

// A runtime and the toy form, with short names for what the tests read most.
class SimTest : public ::testing::Test {
protected:
    Strings calls() const { return sim.trace().calls(); }
    Strings lines() const { return sim.trace().lines(); }

    forms::sim::Runtime sim;
    ToyForm form;
};

}  // namespace toy
