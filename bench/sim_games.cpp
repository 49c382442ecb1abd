// Whole simulated games per second on one thread: frmKorvo on the virtual-time runtime with the
// game's locale fixed to en_US, played by RandomPlayer, side by side with IdleForm (the same
// layout, timers and moves, handlers that do nothing) as the baseline. Rounds alternate the two,
// each round a batch of games with the same seeds for both; the medians of the rounds are printed.
//
//   korvo_sim_games [--rounds N] [--games G] [--trace]
//
// The runtime's trace is not recorded unless --trace is given: a speed run reads none of it.
//
// Ends with one line of key=value figures for script/bench.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/idle_form.h"
#include "bench/random_player.h"
#include "forms/sim/runtime.h"
#include "tests/support/fixed_locale.h"
#include "window/game_window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Totals {
    bool traced = false;
    long moves = 0;
    long traceEntries = 0;
};

void playGame(forms::Form& form, forms::sim::Runtime& sim, std::uint32_t seed, Totals& totals) {
    sim.setTraceRecorded(totals.traced);
    sim.start(form);
    bench::RandomPlayer player(seed);
    totals.moves += player.play(sim);
    totals.traceEntries += static_cast<long>(sim.trace().entries().size());
}

// The locale builds its ICU parts on their first use, once for the process: a currency text
// and a parse here keep that out of the figures of a game.
void buildLocaleParts(const market::Locale& locale) {
    locale.currencyText(market::Money());
    locale.parseNumber("0.5");
}

void playKorvo(std::uint32_t seed, const market::Locale& locale, Totals& totals) {
    forms::sim::Runtime sim;
    korvo::frmKorvo window(sim, locale);
    playGame(window, sim, seed, totals);
}

void playIdle(std::uint32_t seed, Totals& totals) {
    forms::sim::Runtime sim;
    bench::IdleForm form;
    playGame(form, sim, seed, totals);
}

// Games a second of one batch, by the wall clock of the one thread that plays them.
double gamesPerSecond(int games, std::uint32_t firstSeed,
                      const std::function<void(std::uint32_t)>& play) {
    const auto start = Clock::now();
    for (int game = 0; game < games; ++game) {
        play(firstSeed + static_cast<std::uint32_t>(game));
    }
    const std::chrono::duration<double> spent = Clock::now() - start;
    return games / spent.count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool hasFlag(int argc, char** argv, std::string_view flag) {
    for (int at = 1; at < argc; ++at) {
        if (argv[at] == flag) {
            return true;
        }
    }
    return false;
}

int intOption(int argc, char** argv, std::string_view flag, int fallback) {
    for (int at = 1; at + 1 < argc; ++at) {
        if (argv[at] == flag) {
            return std::max(1, std::atoi(argv[at + 1]));
        }
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = intOption(argc, argv, "--rounds", 15);
    const int games = intOption(argc, argv, "--games", 2000);
    const test_support::FixedLocale locale;
    buildLocaleParts(locale);

    const bool traced = hasFlag(argc, argv, "--trace");
    Totals korvoTotals{traced};
    Totals idleTotals{traced};
    std::vector<double> korvoRates;
    std::vector<double> idleRates;
    for (int round = 0; round < rounds; ++round) {
        const auto firstSeed = static_cast<std::uint32_t>(round * games);
        korvoRates.push_back(gamesPerSecond(
            games, firstSeed, [&](std::uint32_t seed) { playKorvo(seed, locale, korvoTotals); }));
        idleRates.push_back(gamesPerSecond(
            games, firstSeed, [&](std::uint32_t seed) { playIdle(seed, idleTotals); }));
        std::printf("round %2d: korvo %8.0f games/s   idle form %8.0f games/s\n", round + 1,
                    korvoRates.back(), idleRates.back());
    }
    const double played = static_cast<double>(rounds) * games;
    std::printf("per game: %.1f moves", static_cast<double>(korvoTotals.moves) / played);
    if (traced) {
        std::printf(", %.0f trace entries (korvo), %.0f (idle form)",
                    static_cast<double>(korvoTotals.traceEntries) / played,
                    static_cast<double>(idleTotals.traceEntries) / played);
    }
    std::printf("\n");
    std::printf("sim_korvo_games_per_s=%.0f sim_idle_games_per_s=%.0f\n", median(korvoRates),
                median(idleRates));
    return 0;
}
