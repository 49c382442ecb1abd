/*
 * Turns a seed into a script of play steps. One generator is made from the seed and passed by
 * reference through every helper, so the order of the draws is part of the result: adding,
 * dropping or moving a draw can change everything drawn after it. The number format, dispatch
 * order, injected events and start click come first; then a weighted loop appends steps until
 * their nominal lengths reach a drawn horizon.
 */
#include "tests/random_play/script_maker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "market/quotes.h"
#include "window/layout.h"

namespace random_play {

using namespace korvo::control;
using namespace korvo::timer;
using forms::sim::Event;
using forms::sim::Handler;
using std::chrono::milliseconds;

namespace {

// SplitMix64: small, fast, and the same on every platform, which the standard distributions
// are not.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}

    // The state moves on by a fixed odd constant and wraps at 2^64, so it visits each 64-bit value
    // once before repeating. The mixing works on the copy in z and never feeds back into the
    // state.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), for small n.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(1, 4) is 1 + below(4), so 1 to 4. It needs low <= high, as
    // below would otherwise be given zero or a negative number.
    int between(int low, int high) { return low + below(high - low + 1); }
    // Uses up one draw whatever the answer; oneIn(4) is true about a quarter of the time.
    bool oneIn(int n) { return below(n) == 0; }
    // An item listed twice is twice as likely, which the timer table in injectedEvent relies on. N
    // must not be 0, since below would then divide by zero.
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    // The whole state of the generator: a copied Draws would repeat the same values, which is why
    // the helpers take it by reference.
    std::uint64_t state_;
};

constexpr float randomUnit = 1.0f / 16777216.0f;  // the source's step, 2^-24

// Only the low 24 bits count, so a wider number may be passed and 0x1000000 gives 0. A float holds
// 24 significant bits, so conversion and product are exact and the result stays between 0 and 1 -
// 2^-24.
float randomValue(std::uint32_t top24) {
    return static_cast<float>(top24 & 0xFFFFFFu) * randomUnit;
}

// A random value for the bid and one for the ask whose prices lie exactly 1 apart.
std::array<float, 2> spreadOfOne(Draws& draws) {
    // Prices are rounded, so a given bid may have no ask among the seven candidates whose price is
    // exactly 1 away; the loop then starts over with a new bid.
    for (;;) {
        // The bound leaves room for the ask: at most 15,999,999 + 176,602 + 3, still below 2^24,
        // so the mask in randomValue never wraps it round to a small value.
        const std::uint32_t bid = static_cast<std::uint32_t>(draws.below(16000000));
        // Prices span 95 over the 2^24 steps, so a price difference of 1 is about 176,602 steps.
        const auto step = static_cast<std::uint32_t>(std::lround(16777216.0 / 95.0));
        const market::Money bidPrice = market::quotePrice(randomValue(bid));
        for (std::uint32_t ask = bid + step - 3; ask <= bid + step + 3; ++ask) {
            const market::Money askPrice = market::quotePrice(randomValue(ask));
            if (askPrice.raw() - bidPrice.raw() == market::Money::rawPerUnit) {
                // The ask comes first, the order in which scriptedValues reads the pair.
                return {randomValue(ask), randomValue(bid)};
            }
        }
    }
}

std::vector<float> scriptedValues(Draws& draws) {
    // 0 and the largest value give the prices 5 and 100; an odd multiple of 1/32 gives a price
    // exactly halfway between two ten-thousandths.
    static constexpr std::array<float, 5> edges{0.0f, 1.0f - randomUnit, 1.0f / 32.0f, 3.0f / 32.0f,
                                                0.5f};
    std::vector<float> values;
    if (draws.oneIn(2)) {
        // The ask tick draws the ask and then a bid, the bid tick another bid: ask, bid, bid
        // gives a spread of exactly 1 twice in a row when the ask tick runs first.
        const std::array<float, 2> pair = spreadOfOne(draws);
        values = {pair[0], pair[1], pair[1]};
    } else {
        for (int i = draws.between(1, 4); i > 0; --i) {
            // About one value in four comes from the low 24 bits of a fresh draw; the others are
            // edge values, and the same edge may come up more than once.
            values.push_back(draws.oneIn(4) ? randomValue(static_cast<std::uint32_t>(draws.next()))
                                            : draws.pick(edges));
        }
    }
    return values;
}

std::string decimalText(Draws& draws, const std::string& separator) {
    std::string text = draws.oneIn(3) ? "-" : "";
    // The inner draw picks the range first: half the texts have a whole part of 0 to 9, the others
    // 0 to 399.
    text += std::to_string(draws.below(draws.oneIn(2) ? 10 : 400));
    text += separator;
    for (int digits = draws.between(1, 6); digits > 0; --digits) {
        text += static_cast<char>('0' + draws.below(10));
    }
    return text;
}

// A number of the size where deals start to leave the Money range: 10^9 and more units times a
// price up to 100 against a range of about 9.2 × 10^14.
std::string bigNumber(Draws& draws, const std::string& separator) {
    std::string text = draws.oneIn(4) ? "-" : "";
    text += std::to_string(draws.between(1, 9));
    // Half the texts get a fraction of up to three digits, as in "-3.45e12"; the others have none,
    // as in "7e9".
    if (draws.oneIn(2)) {
        text += separator + std::to_string(draws.below(1000));
    }
    // The exponents reach both sides of the limit: 1e8 units at a price of 100 make 1e10, well
    // inside the range, and 1e14 units make 1e16, far outside it.
    text += "e" + std::to_string(draws.between(8, 14));
    return text;
}

std::string unitText(Draws& draws, Decimal decimal) {
    const std::string ours = decimal == Decimal::comma ? "," : ".";
    const std::string theirs = decimal == Decimal::comma ? "." : ",";
    // The size must match the number of texts: a larger one would leave null pointers at the end,
    // and a std::string cannot be built from null. Among the numbers, 1e309 is too large for a
    // double and 1e-400 too small for one.
    static constexpr std::array<const char*, 24> odd{"",
                                                     " ",
                                                     "ten",
                                                     "abc",
                                                     "inf",
                                                     "-inf",
                                                     "nan",
                                                     "NaN",
                                                     "Infinity",
                                                     "1e300",
                                                     "-1e300",
                                                     "1e309",
                                                     "1e-400",
                                                     "+5",
                                                     "0x1A",
                                                     " 10 ",
                                                     "\t7",
                                                     "1 0",
                                                     "10abc",
                                                     "-0",
                                                     "\xd9\xa1\xd9\xa0",
                                                     "\xef\xbc\x91\xef\xbc\x90",
                                                     "\xff\xfe",
                                                     "1e15"};
    // Each of the twelve rolls is equally likely, so the kinds with two labels, small whole
    // numbers and decimals in the script's own form, come up twice as often as the others.
    switch (draws.below(12)) {
        case 0:
        case 1:
            return std::to_string(draws.below(21));
        case 2:
            return std::to_string(draws.between(-400, 400));
        case 3:
        case 4:
            return decimalText(draws, ours);
        case 5:
            return decimalText(draws, theirs);
        case 6:
            return draws.pick(odd);
        case 7:
            return bigNumber(draws, ours);
        case 8: {
            // Near the counter bounds: 341 gives 32,741 units, 342 gives 32,837.
            return std::to_string(draws.between(330, 345)) + (draws.oneIn(2) ? ours + "5" : "");
        }
        case 9: {
            const std::size_t length = static_cast<std::size_t>(draws.between(20, 1000));
            switch (draws.below(3)) {
                case 0:
                    // Even the shortest, twenty nines, is more than a 64-bit integer can hold.
                    return std::string(length, '9');
                case 1:
                    return std::string(length, 'x');
                default:
                    // A tiny number that is not zero: with a length of 20 it is 1e-21, and with
                    // the longest ones it is below the smallest double.
                    return "0" + ours + std::string(length, '0') + "1";
            }
        }
        case 10: {
            // The bytes may include zero and sequences that are not valid UTF-8; appending them
            // one at a time keeps a zero byte inside the string instead of ending it.
            std::string bytes;
            for (int i = draws.between(1, 12); i > 0; --i) {
                bytes += static_cast<char>(draws.below(256));
            }
            return bytes;
        }
        default:
            return "10";
    }
}

forms::ControlId unitBox(Draws& draws) {
    return draws.oneIn(2) ? txtAsk : txtBid;
}

std::vector<forms::TimerId> dispatchOrder(Draws& draws) {
    std::vector<forms::TimerId> order{tmrAsk, tmrBid, tmrClock, tmrEndOfGame};
    // Shuffles from the back: each place takes one of the items up to and including itself, so an
    // item may stay where it is and all 24 orders can occur. std::shuffle may give different
    // orders in different standard libraries; this loop depends on Draws alone.
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        std::swap(order[i], order[static_cast<std::size_t>(draws.below(static_cast<int>(i) + 1))]);
    }
    return order;
}

Event injectedEvent(Draws& draws, Decimal decimal) {
    // Each bound below is cumulative, so an event's share is the gap to the bound before it: 70 in
    // 200 for a buy, 60 for a sell, 23 for an edit and the last 25 for a tick.
    const int roll = draws.below(200);
    if (roll < 70) {
        return Event::click(cmdBuy);
    }
    if (roll < 130) {
        return Event::click(cmdSell);
    }
    if (roll < 140) {
        return Event::click(Command3);
    }
    if (roll < 150) {
        return Event::click(Command2);
    }
    if (roll < 151) {
        return Event::click(Command1);
    }
    if (roll < 152) {
        return Event::close();
    }
    if (roll < 175) {
        return Event::edit(unitBox(draws), unitText(draws, decimal));
    }
    // The repeats are weights: the clock has three chances in eight, the ask and bid ticks two
    // each, the end of the game one.
    static constexpr std::array<forms::TimerId, 8> timers{
        tmrAsk, tmrAsk, tmrBid, tmrBid, tmrClock, tmrClock, tmrClock, tmrEndOfGame};
    return Event::tick(draws.pick(timers));
}

AtPump injection(Draws& draws, Decimal decimal) {
    // The ask tick pumps nine times (five of them in the bid tick it runs), the bid tick five
    // times and the Sell twice; a game has some thirty beats.
    forms::sim::PumpPoint where{Handler::tick(tmrAsk), draws.between(1, 32), draws.between(1, 9)};
    // Three rolls in ten move the event to the bid tick and three to the Sell; the other four keep
    // the ask tick. The limits on the last number follow how often each handler pumps, so that it
    // can name a pump that exists.
    const int roll = draws.below(10);
    if (roll < 3) {
        where = {Handler::tick(tmrBid), draws.between(1, 32), draws.between(1, 5)};
    } else if (roll < 6) {
        where = {Handler::click(cmdSell), draws.between(1, 12), draws.between(1, 2)};
    }
    return {where, injectedEvent(draws, decimal)};
}

void addDeal(Draws& draws, std::vector<PlayStep>& steps) {
    // The side is drawn before the way of giving the order, so buys and sells are equally likely
    // for a small letter, a capital and a click. Clicks take two of the four rolls.
    const bool buy = draws.oneIn(2);
    switch (draws.below(4)) {
        case 0:
            steps.emplace_back(AccessKey{buy ? 'b' : 's'});
            break;
        case 1:
            steps.emplace_back(AccessKey{buy ? 'B' : 'S'});
            break;
        default:
            steps.emplace_back(Click{buy ? cmdBuy : cmdSell});
            break;
    }
}

// A held Alt+B or Alt+S at the keyboard's 25 repeats a second, or a stream of clicks on a deal
// or on Start, some faster than any handler can serve.
Stream sustainedStream(Draws& draws) {
    const milliseconds lasting(draws.between(1000, 20000));
    if (draws.oneIn(2)) {
        const bool buy = draws.oneIn(2);
        return {buy ? cmdBuy : cmdSell, buy ? 'B' : 'S', milliseconds(40), lasting};
    }
    // One click stream in eight is on Command3; the rest are split evenly between the two deals.
    const forms::ControlId button = draws.oneIn(8) ? Command3 : (draws.oneIn(2) ? cmdBuy : cmdSell);
    return {button, 0, milliseconds(draws.between(5, 150)), lasting};
}

}  // namespace

PlayScript ScriptMaker::make(std::uint64_t seed) const {
    Draws draws(seed);
    PlayScript script;
    // Drawn before any unit text, because unitText needs it to tell the script's own separator
    // from the other one.
    script.decimal = draws.oneIn(4) ? Decimal::comma : Decimal::point;
    std::vector<PlayStep>& steps = script.steps;
    steps.reserve(640);

    if (draws.oneIn(2)) {
        steps.emplace_back(SameInstantOrder{dispatchOrder(draws)});
    }
    // Up to three injections are placed ahead of the start click, so they are already set when the
    // game begins.
    for (int i = draws.below(4); i > 0; --i) {
        steps.emplace_back(injection(draws, script.decimal));
    }
    // Most games start at once or soon; some never start and run out in the waiting state.
    if (!draws.oneIn(12)) {
        // This wait, at most 2,999 ms, is not counted in elapsed, which starts at zero after the
        // click.
        if (draws.oneIn(2)) {
            steps.emplace_back(Advance{milliseconds(draws.below(3000))});
        }
        steps.emplace_back(Click{Command3});
    }

    // The script's nominal length, 62 to 125 seconds. Only Advance and Stream steps count towards
    // it, and the last one may overshoot it, a stream by nearly 20 seconds.
    const milliseconds horizon(draws.between(62000, 125000));
    milliseconds elapsed(0);
    while (elapsed < horizon) {
        // Cumulative bounds again, out of 10,000. The timed steps add about 530 ms a pass on
        // average, so a script takes some 120 to 240 passes.
        const int roll = draws.below(10000);
        if (roll < 2500) {
            const milliseconds length(draws.below(300));
            steps.emplace_back(Advance{length});
            elapsed += length;
        } else if (roll < 4000) {
            const milliseconds length(draws.between(300, 2500));
            steps.emplace_back(Advance{length});
            elapsed += length;
        } else if (roll < 4200) {
            const milliseconds length(draws.between(2500, 15000));
            steps.emplace_back(Advance{length});
            elapsed += length;
        } else if (roll < 4600) {
            steps.emplace_back(Flush{});
        } else if (roll < 7000) {
            addDeal(draws, steps);
        } else if (roll < 7300) {
            // A burst of deals in one round, before any tick can come between them.
            for (int i = draws.between(2, 8); i > 0; --i) {
                addDeal(draws, steps);
            }
            steps.emplace_back(Flush{});
        } else if (roll < 7450) {
            steps.emplace_back(Click{Command3});
        } else if (roll < 7550) {
            steps.emplace_back(Click{Command2});
        } else if (roll < 7553) {
            // Three rolls in 10,000 here and two for Close below: over some 180 passes, the chance
            // that a script has either from this loop is about 9 percent.
            steps.emplace_back(Click{Command1});
        } else if (roll < 7555) {
            steps.emplace_back(Close{});
        } else if (roll < 8800) {
            // Braced initialisers are evaluated from left to right, so the box is drawn before its
            // text.
            steps.emplace_back(Type{unitBox(draws), unitText(draws, script.decimal)});
        } else if (roll < 8900) {
            const Stream stream = sustainedStream(draws);
            steps.emplace_back(stream);
            // The stream counts with its whole duration, like an Advance, or scripts with streams
            // would run far past the horizon.
            elapsed += stream.lasting;
        } else if (roll < 9500) {
            steps.emplace_back(injection(draws, script.decimal));
        } else if (roll < 9600) {
            steps.emplace_back(SameInstantOrder{dispatchOrder(draws)});
        } else {
            steps.emplace_back(ScriptedRandom{scriptedValues(draws)});
        }
    }
    return script;
}

}  // namespace random_play
