/*
 * Turns recorded trace entries into text that tests can compare. Both calls() and lines() walk the
 * entries in the order they were added and format each through describe(), which puts nesting
 * marks before the handler's name or the action. Names of controls and timers are read from the
 * layout at formatting time, so setLayout() must come first and the layout must still be alive.
 */
#include "forms/sim/trace.h"

namespace forms::sim {

namespace {

// A nesting mark repeated once a level, followed by a space; nothing at depth 0.
std::string marks(char mark, int depth) {
    // Without this guard a negative depth would turn into a huge length in the cast below.
    if (depth <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(depth), mark);
    text += ' ';
    return text;
}

}  // namespace

std::string Trace::name(Handler handler) const {
    const auto controlName = [this](std::size_t index) {
        return std::string(layout_->controls[index].name);
    };
    // The index counts timers for a tick but controls for a click or change; a load ignores it and
    // needs no layout.
    switch (handler.kind) {
        case Handler::Kind::Load:
            return "load";
        case Handler::Kind::Click:
            return "click(" + controlName(handler.index) + ")";
        case Handler::Kind::Changed:
            return "changed(" + controlName(handler.index) + ")";
        case Handler::Kind::Tick:
            return "tick(" + std::string(layout_->timers[handler.index].name) + ")";
    }
    return {};
}

std::string Trace::describe(const TraceEntry& entry) const {
    using Kind = TraceEntry::Kind;
    switch (entry.kind) {
        case Kind::Enter:
            return marks('>', entry.depth) + name(entry.handler);
        case Kind::Exit:
            return marks('<', entry.depth) + name(entry.handler);
        case Kind::Unwound:
            return marks('<', entry.depth) + name(entry.handler) + " (ended)";
        case Kind::Skipped:
            return marks('>', entry.depth) + name(entry.handler) + " skipped";
        case Kind::Pump:
            // A number of 0 is left out: depth 2 with number 3 gives "|| pump 3", depth 0 with
            // number 0 just "pump".
            return marks('|', entry.depth) + "pump" +
                   (entry.number > 0 ? " " + std::to_string(entry.number) : std::string());
        case Kind::BoundPump:
            return marks('|', entry.depth) + "pump " + std::to_string(entry.number) +
                   " at the bound";
        case Kind::Pause:
            return marks('|', entry.depth) + "pause " + std::to_string(entry.length.count()) + "ms";
        case Kind::End:
            return marks('|', entry.depth) + "end";
        case Kind::Close:
            return marks('|', entry.depth) + "close";
    }
    return {};
}

std::vector<std::string> Trace::calls() const {
    std::vector<std::string> result;
    for (const TraceEntry& entry : entries_) {
        // Skipped entries carry the '>' mark too, but their handler never ran, so they are not
        // calls.
        if (entry.kind == TraceEntry::Kind::Enter) {
            result.push_back(describe(entry));
        }
    }
    return result;
}

std::vector<std::string> Trace::lines() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const TraceEntry& entry : entries_) {
        result.push_back("@" + std::to_string(entry.at.count()) + " " + describe(entry));
    }
    return result;
}

}  // namespace forms::sim
