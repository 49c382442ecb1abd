#pragma once

// The operations a form's handlers may call on the runtime that hosts it. The Qt backend
// (forms/qt) is what players run; the virtual-time backend (forms/sim) is what behaviour tests run.
//
// Every call is made on the one event thread. Other handlers run inside a handler only where it
// pumps, where it writes the text of a control that raises change, or where it calls another
// handler directly.

#include <chrono>
#include <exception>
#include <string>
#include <string_view>

#include "forms/layout.h"

namespace forms {

// How many pumps may be dispatching at one time, each inside a handler that the one before it
// dispatched. The handlers the event loop itself runs count none; a handler that a pump runs is
// one level deeper than the handler that pumped, and the handlers it calls directly or through a
// write that raises change are not. A pump made while this many pumps are dispatching further
// out dispatches nothing and returns: what waits stays waiting, in order, for a shallower pump or
// the next round of the loop. Human play nests three levels, four at the most (a tick's pump, the
// other tick there, a deal there, the deal's own pump); only a held key or a click stream meets
// the bound, and there the deepest chain of handlers stays far inside a 1 MiB stack on every
// backend (docs/reliability.md gives the figures).
inline constexpr int pumpNestingLimit = 16;

class Runtime;

// A window's behaviour. The runtime builds the window from layout(), calls load() once, shows
// the window, and from then on calls the other members as events arrive.
class Form {
public:
    virtual ~Form() = default;
    virtual const Layout& layout() const = 0;
    virtual void load() = 0;
    virtual void click(ControlId button) = 0;
    virtual void tick(TimerId timer) = 0;
    // The text of a control whose row raises change has changed: written by a handler (the call
    // runs nested inside that write) or edited by the player.
    virtual void changed(ControlId control) = 0;
};

// Thrown by Runtime::end() to unwind the handlers that are running. Only the runtime catches it,
// at the place where it called into the form.
class ProgramEnded final : public std::exception {
public:
    const char* what() const noexcept override { return "the program has ended"; }
};

class Runtime {
public:
    virtual ~Runtime() = default;

    // The text of a label, text box or button. Writing the text a control already holds does
    // nothing; a real change of a control that raises change runs Form::changed before returning.
    virtual void setText(ControlId control, std::string_view text) = 0;
    virtual std::string text(ControlId control) const = 0;

    virtual void setBackColour(ControlId control, BgrColour colour) = 0;

    // Marks a text box whose text is not usable: its text turns red and the reason becomes its
    // tooltip. An empty reason clears the mark.
    virtual void setInputProblem(ControlId textBox, std::string_view reason) = 0;

    // Enabling starts a period counted from now; disabling drops a tick not yet dispatched.
    virtual void setTimerEnabled(TimerId timer, bool enabled) = 0;

    // Dispatches every event already waiting, each handler to its end, then returns; at the
    // nesting bound (pumpNestingLimit) dispatches nothing.
    virtual void pump() = 0;

    // Blocks the thread; nothing is dispatched meanwhile.
    virtual void pause(std::chrono::milliseconds duration) = 0;

    // Ends the program at once: throws ProgramEnded, and no handler runs afterwards.
    [[noreturn]] virtual void end() = 0;

    // The program's one random source: reseed starts a fresh sequence from the clock; each
    // nextRandom is uniform in [0, 1) and never 1.
    virtual void reseedRandom() = 0;
    virtual float nextRandom() = 0;
};

}  // namespace forms
