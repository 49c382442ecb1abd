#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/layout.h"
#include "forms/sim/handler.h"

namespace forms::sim {

struct TraceEntry {
    enum class Kind : std::uint8_t {
        Enter,    // the runtime called a handler
        Exit,     // the handler returned
        Unwound,  // the handler was left by the end of the program
        Skipped,  // a tick fell due but did not run (see Runtime's contract)
        Pump,
        BoundPump,  // a pump at the nesting bound: it dispatched nothing
        Pause,
        End,    // a handler called end()
        Close,  // the player's close of the window was taken in: the program ended
    };
    Kind kind;
    // Enter, Exit, Unwound, Skipped: the handler itself. Pump, Pause, End, Close: the handler
    // running, when depth is above 0.
    Handler handler;
    // Enter, Exit, Unwound, Skipped: the handler's nesting depth, 1 for one the event loop
    // dispatched. Pump, Pause, End, Close: the depth of the handler running, 0 outside handlers.
    int depth;
    // Enter, Exit, Unwound: which dispatch of this handler it is, from 1. Pump: which pump of the
    // running dispatch it is, from 1 (BoundPump likewise).
    int number;
    std::chrono::milliseconds at;      // virtual time
    std::chrono::milliseconds length;  // Pause
};

// What the runtime did, in order, with readable text forms for assertions.
class Trace {
public:
    // The layout gives the handlers their names; it must outlive the trace's text forms.
    void setLayout(const Layout& layout) { layout_ = &layout; }
    void add(const TraceEntry& entry) { entries_.push_back(entry); }
    void clear() { entries_.clear(); }

    const std::vector<TraceEntry>& entries() const { return entries_; }

    // The handler entries only, one '>' a nesting level: "> tick(tmrAsk)", ">> click(cmdBuy)".
    std::vector<std::string> calls() const;

    // Every entry with its virtual time in milliseconds: "@2000 > tick(tmrAsk)", "@2000 | pump 1",
    // "@2000 | pause 50ms", "@2000 |||| pump 2 at the bound", "@2050 < tick(tmrAsk)", "@2050 <<
    // click(cmdBuy) (ended)",
    // "@2050 >> tick(tmrAsk) skipped", "@2050 | end", "@2050 | close".
    std::vector<std::string> lines() const;

    // "load", "click(cmdBuy)", "tick(tmrAsk)", "changed(Label7)".
    std::string name(Handler handler) const;

private:
    std::string describe(const TraceEntry& entry) const;

    const Layout* layout_ = nullptr;
    std::vector<TraceEntry> entries_;
};

}  // namespace forms::sim
