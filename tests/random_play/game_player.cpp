/*
 * Plays a script of steps against the game window on a simulated runtime, while a referee checks
 * the rules. Calls from the window pass through an optional interposed runtime and the watched
 * runtime to the simulation; events come back through the watched form and an optional interposed
 * form. After the script the game is left to run out, then a new game and Exit are tried. A broken
 * rule or an escaped exception stops the play and is returned as text in the outcome.
 */
#include "tests/random_play/game_player.h"

#include <algorithm>
#include <exception>
#include <type_traits>

#include "tests/random_play/watched_form.h"
#include "tests/random_play/watched_runtime.h"
#include "tests/support/fixed_locale.h"
#include "window/layout.h"

namespace random_play {

using namespace std::chrono_literals;
using forms::sim::Event;

struct GamePlayer::Locales {
    test_support::FixedLocale point;
    test_support::FixedLocale comma = test_support::FixedLocale::decimalComma();
};

namespace {

// Looks for scripted ticks of the two game timers; with one of these in the script, the referee is
// told not to expect a regular clock.
bool injectsClockTicks(const PlayScript& script) {
    return std::any_of(script.steps.begin(), script.steps.end(), [](const PlayStep& step) {
        const auto* injected = std::get_if<AtPump>(&step);
        return injected != nullptr && injected->event.kind == Event::Kind::Tick &&
               (injected->event.index == korvo::timer::tmrClock.index ||
                injected->event.index == korvo::timer::tmrEndOfGame.index);
    });
}

std::size_t injections(const PlayScript& script) {
    return static_cast<std::size_t>(
        std::count_if(script.steps.begin(), script.steps.end(),
                      [](const PlayStep& step) { return std::holds_alternative<AtPump>(step); }));
}

// Plays a Stream step: posts each press as it falls due, from the driving loop and, through the
// watched runtime, from inside the handlers that pause and pump meanwhile.
class StreamPlayer {
public:
    explicit StreamPlayer(forms::sim::Runtime& sim) : sim_(sim) {}

    void play(const Stream& stream) {
        stream_ = stream;
        // With a period of zero next_ would never move, and postDue would loop for ever.
        stream_.every = std::max(stream.every, 1ms);
        next_ = sim_.now();
        until_ = sim_.now() + stream.lasting;
        // Presses fall at the start and then once per period, with the end left out: every 10 ms
        // for 25 ms gives presses at 0, 10 and 20.
        while (!sim_.ended() && sim_.now() < until_) {
            postDue();
            // At least 1 ms, so each turn moves the simulated clock on.
            sim_.advance(std::max(next_ - sim_.now(), 1ms));
        }
        // Closes the stream. postDue is still called from later pauses and pumps, and finds
        // nothing to post once next_ has reached until_.
        until_ = next_;
    }

    // Shares next_ between the driving loop and the handlers, so a press posted from inside a
    // handler is not posted again by the loop.
    void postDue() {
        for (; next_ < until_ && next_ <= sim_.now(); next_ += stream_.every) {
            if (stream_.accessKey == 0) {
                sim_.click(stream_.button);
            } else {
                sim_.pressAccessKey(stream_.accessKey);
            }
        }
    }

private:
    forms::sim::Runtime& sim_;
    Stream stream_{};
    std::chrono::milliseconds next_{0};
    std::chrono::milliseconds until_{0};
};

void apply(forms::sim::Runtime& sim, StreamPlayer& streams, const PlayStep& step) {
    std::visit(
        [&sim, &streams](const auto& move) {
            using Move = std::decay_t<decltype(move)>;
            if constexpr (std::is_same_v<Move, Advance>) {
                sim.advance(move.duration);
            } else if constexpr (std::is_same_v<Move, Flush>) {
                sim.flush();
            } else if constexpr (std::is_same_v<Move, Click>) {
                sim.click(move.button);
            } else if constexpr (std::is_same_v<Move, AccessKey>) {
                sim.pressAccessKey(move.letter);
            } else if constexpr (std::is_same_v<Move, Type>) {
                sim.type(move.textBox, move.text);
            } else if constexpr (std::is_same_v<Move, Close>) {
                sim.closeWindow();
            } else if constexpr (std::is_same_v<Move, Stream>) {
                streams.play(move);
            } else if constexpr (std::is_same_v<Move, SameInstantOrder>) {
                sim.setSameInstantOrder(move.order);
            } else if constexpr (std::is_same_v<Move, AtPump>) {
                sim.atPump(move.where, move.event);
            } else {
                // The last branch takes the one kind of step not named above; a new kind without a
                // values member fails to compile here.
                sim.scriptRandom(move.values);
            }
        },
        step);
}

}  // namespace

// The locales are built once, by the first player, and shared by those after it.
GamePlayer::GamePlayer()
    : locales_(*[] {
          static const Locales locales;
          return &locales;
      }()) {}

const market::Locale& GamePlayer::locale(Decimal decimal) const {
    return decimal == Decimal::comma ? static_cast<const market::Locale&>(locales_.comma)
                                     : locales_.point;
}

GameOutcome GamePlayer::play(const PlayScript& script, const Interposers& interposers) const {
    const market::Locale& gameLocale = locale(script.decimal);
    forms::sim::Runtime sim;
    // The referee names handlers from the layout, never from what the trace recorded.
    sim.setTraceRecorded(false);
    Referee referee(sim, gameLocale);
    WatchedRuntime watched(sim, referee);
    StreamPlayer streams(sim);
    watched.setMeanwhile([&streams] { streams.postDue(); });
    // The wrappers hold on to what they wrap, so the order of these declarations matters:
    // destruction runs in reverse and takes the outer layers first.
    const std::unique_ptr<forms::Runtime> runtime =
        interposers.runtime ? interposers.runtime(watched) : nullptr;
    korvo::frmKorvo window(runtime ? *runtime : watched, gameLocale);
    const std::unique_ptr<forms::Form> over = interposers.form ? interposers.form(window) : nullptr;
    WatchedForm form(over ? *over : window, referee);
    referee.watch(window.state());
    referee.expectRegularClock(!injectsClockTicks(script));

    GameOutcome outcome;
    try {
        sim.start(form);
        // The counter lives in the outcome, so after an exception it still names the step that
        // broke. It equals the number of steps when the script was played through.
        for (; outcome.step < script.steps.size(); ++outcome.step) {
            apply(sim, streams, script.steps[outcome.step]);
            if (sim.ended()) {
                referee.programEnded();
            }
        }
        // A minute of quiet ends any game; each injection still waiting may restart one.
        for (std::size_t round = 0; !sim.ended() && round <= injections(script); ++round) {
            sim.advance(61s);
        }
        if (sim.ended()) {
            referee.programEnded();
            // Counts endings reached by the script or the quiet time; the Exit tried below is left
            // out.
            ++referee.tally().programEnds;
        } else {
            referee.requireGameOver();
            sim.click(korvo::control::Command3);
            sim.flush();
            referee.requireFreshGame();
            sim.click(korvo::control::Command1);
            sim.flush();
            if (!sim.ended()) {
                outcome.broken = "after the end: Exit did not end the program";
            }
        }
    } catch (const RuleBroken& broken) {
        outcome.broken = broken.what();
    } catch (const std::exception& escaped) {
        outcome.broken = std::string("escaped: ") + escaped.what();
    }
    // Done after the try block, so a play that broke a rule reports its tally too.
    referee.tally().injectionsMet = injections(script) - sim.unmetInjections();
    outcome.tally = referee.tally();
    return outcome;
}

}  // namespace random_play
