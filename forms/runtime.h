#pragma once

// The operations a form's handlers may call on the runtime that hosts it, and the contract every
// runtime keeps. One event loop (forms/event_loop.h) keeps it for all of them; a backend is the
// platform under that loop: the desktop on Qt (forms/qt), the page on the DOM (forms/web) and
// the virtual clock that behaviour tests run (forms/sim).
//
// Contract:
// - One thread. Other handlers run inside a handler only where it pumps, where it writes the
//   text of a control that raises change, or where it calls another handler directly.
// - Start-up builds every control from its row and starts the timers the layout marks enabled,
//   runs load() once and then shows the window. A pump inside load() dispatches nothing; a write
//   there still runs the change handler. A timer interval that is not positive is refused.
// - The timers are the loop's own due instants on a steady clock. Enabling a disabled timer starts
//   a period from that moment; enabling an enabled one changes nothing. Disabling drops a tick not
//   yet dispatched; disabling and enabling again restarts the period. A dispatched tick moves its
//   timer on one interval, or to one interval after its dispatch began if that instant has passed:
//   a timer that missed several periods gets one tick.
// - A round of the loop, and each pump, first take in what the platform holds (the player's
//   input), then dispatch what waits at that moment: the ticks due, in order of due time (ticks
//   due at one instant in the order of the timer rows), then the player's events (clicks and
//   edits) in posting order, each handler run to its end. Before each of those events the ticks
//   that have fallen due meanwhile run first, so no stream of input holds the clock back. An event
//   posted meanwhile waits for the next pump or round.
// - A tick never runs nested inside its own timer's dispatch: met at a pump there, it is skipped
//   and its timer moves on.
// - Nesting is bounded: a pump made while pumpNestingLimit pumps are dispatching further out takes
//   in but dispatches nothing; what waits stays waiting, in order, for a shallower pump or the next
//   round. Nothing is dropped for it.
// - Presses merge: a press of a button that arrives while two presses of that button already wait
//   is merged into them, whether it came from the mouse, the access key or the key's repeat. So a
//   held key or a click stream builds no backlog, and two presses a person makes (a double click,
//   two taps) are never lost. Edits are never merged.
// - A write that changes the text of a control that raises change runs changed() inside the write;
//   writing the text the control holds runs nothing, though the loop's observer
//   (forms/observer.h) hears every write. A player's edit is an event whose handler, on a real
//   change of such a control, is changed(); an edit is cut to the row's longest text.
// - A write shows at the next pump, or once the handler that wrote returns to the loop or to the
//   pump that dispatched it, before the next handler runs; never earlier. A pause blocks the game:
//   nothing is dispatched meanwhile, and a write made before it shows only after it.
// - A close of the window is the player's end, not an event in the queue: the take-in that meets
//   it ends the program at once, and what waits, posted before it or not, is dropped.
// - end(), or a close of the window, ends the program: ProgramEnded unwinds every running handler,
//   including the one whose pump met the end, and is caught where the loop called into the form,
//   never crossing a frame of the platform. Nothing runs afterwards: no handler, no change handler,
//   no pump dispatch; pump() and end() throw again, a pause returns at once, and the window is
//   taken down.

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

    // The text of a label, text box or button (see the contract for what a write runs).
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
