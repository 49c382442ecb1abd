/*
 * Plays a game on virtual time for the tests and reads the result back as text. The window writes
 * through the recorder into the runtime, so what is read from the runtime has already been logged.
 * A beat takes two steps in a fixed order: its draws are scripted, then the clock is advanced to
 * the instant the ask timer falls due, when the ticks use them up.
 */
#include "tests/window/sim_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "market/quotes.h"
#include "market/text.h"
#include "tests/market/printers.h"
#include "window/layout.h"

namespace window_test {

using market::Money;

namespace {

std::string describe(forms::Paint paint) {
    switch (paint.source) {
        case forms::Paint::Source::Default:
            return "default";
        case forms::Paint::Source::WindowBackground:
            return "window background";
        case forms::Paint::Source::WindowText:
            return "window text";
        case forms::Paint::Source::Fixed:
            break;
    }
    // "0x", eight hex digits and the closing null take 11 of the 16 bytes.
    char value[16];
    std::snprintf(value, sizeof value, "0x%08X", static_cast<unsigned>(paint.value));
    return value;
}

}  // namespace

SimWindow::SimWindow(const korvo::Catalog& words) : window(recorder, locale, words) {
    sim.start(window);
}

void SimWindow::click(forms::ControlId button) {
    sim.click(button);
    sim.flush();
}

void SimWindow::type(forms::ControlId textBox, std::string_view text) {
    sim.type(textBox, text);
    sim.flush();
}

void SimWindow::scriptBeat(Money ask, Money firstBid, Money secondBid) {
    sim.scriptRandom({drawFor(ask), drawFor(firstBid), drawFor(secondBid)});
}

void SimWindow::advanceToNextBeat() {
    const auto due = sim.nextTickDue(korvo::timer::tmrAsk);
    if (!due) {
        // The failure is not fatal: the test goes on with the clock where it was and the scripted
        // draws still waiting.
        ADD_FAILURE() << "no beat is coming: tmrAsk is disabled";
        return;
    }
    // The due time is an instant and advance takes a duration: at 1999 ms with a tick due at 2000
    // ms, this advances 1 ms.
    sim.advance(*due - sim.now());
}

std::vector<std::string> SimWindow::picture() const {
    std::vector<std::string> lines;
    const forms::Layout& layout = window.layout();
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const forms::ControlId control{i};
        std::string line(layout.controls[i].name);
        line += " text '" + sim.text(control) + "' back " + describe(sim.backColour(control));
        if (layout.controls[i].kind == forms::ControlKind::TextBox) {
            line += " problem '" + sim.inputProblem(control) + "'";
        }
        lines.push_back(line);
    }
    const std::vector<std::string> state = fields();
    lines.insert(lines.end(), state.begin(), state.end());
    return lines;
}

std::vector<std::string> SimWindow::fields() const {
    std::vector<std::string> lines;
    const market::GameState& s = state();
    const auto money = [this](Money value) { return market::plainText(value, locale); };
    lines.push_back("AskPrice " + money(s.AskPrice) + " AskUnits " + money(s.AskUnits));
    lines.push_back("BidPrice " + money(s.BidPrice) + " BidUnits " + money(s.BidUnits));
    lines.push_back("Cash " + money(s.Cash) + " Inventory " + market::counterText(s.Inventory) +
                    " TimeLeft " + market::counterText(s.TimeLeft));
    // An empty spread gets a word of its own, so that it cannot pass for a spread of 0 when two
    // lists are compared.
    lines.push_back("Spread " + (s.Spread.isEmpty() ? std::string("empty")
                                                    : market::plainText(s.Spread, locale)));
    return lines;
}

float SimWindow::drawFor(Money price) {
    // Solves price = 5 + 95 * r for r: a price of 60 gives (60 - 5) / 95, about 0.5789.
    const double exact =
        (static_cast<double>(price.raw()) / static_cast<double>(Money::rawPerUnit) - 5.0) / 95.0;
    // The price 100 lies at r = 1, which the source never gives; its largest value below 1
    // draws it.
    float r = static_cast<float>(exact);
    if (r >= 1.0f) {
        r = std::nextafter(1.0f, 0.0f);
    }
    // Narrowing to float can shift the result, so r is turned back into a price and compared; r is
    // returned even when the check fails.
    EXPECT_EQ(market::quotePrice(r), price) << "no random value draws this price";
    return r;
}

std::string SimWindow::spreadLine(std::string_view spread) {
    return "Bid Ask Spread  =  " + std::string(spread);
}

}  // namespace window_test
