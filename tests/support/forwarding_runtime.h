#pragma once

// A runtime that passes every call on to another, unchanged: a test's double derives from it and
// overrides only what it watches or changes, calling the base to pass the call on.

#include <chrono>
#include <string>
#include <string_view>

#include "forms/runtime.h"

namespace test_support {

class ForwardingRuntime : public forms::Runtime {
public:
    explicit ForwardingRuntime(forms::Runtime& next) : next_(next) {}

    void setText(forms::ControlId control, std::string_view text) override {
        next_.setText(control, text);
    }
    std::string text(forms::ControlId control) const override { return next_.text(control); }
    void setBackColour(forms::ControlId control, forms::BgrColour colour) override {
        next_.setBackColour(control, colour);
    }
    void setInputProblem(forms::ControlId textBox, std::string_view reason) override {
        next_.setInputProblem(textBox, reason);
    }
    void setTimerEnabled(forms::TimerId timer, bool enabled) override {
        next_.setTimerEnabled(timer, enabled);
    }
    void pump() override { next_.pump(); }
    void pause(std::chrono::milliseconds duration) override { next_.pause(duration); }
    [[noreturn]] void end() override {
        next_.end();
        // The compiler cannot see through the virtual call that end never returns.
        throw forms::ProgramEnded{};
    }
    void reseedRandom() override { next_.reseedRandom(); }
    float nextRandom() override { return next_.nextRandom(); }

private:
    forms::Runtime& next_;
};

}  // namespace test_support
