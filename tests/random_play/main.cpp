// Plays many whole games of frmKorvo from seeded random scripts on the virtual-time runtime, with
// the referee checking the game's rules after every handler. Prints the figures; on the first
// broken rule prints the seed, the rule and a shortened script as a row for replay_test.cpp, and
// exits with 1.
//   korvo_random_play [--games N] [--seed FIRST] [--jobs THREADS]

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/random_play/game_player.h"
#include "tests/random_play/replay_source.h"
#include "tests/random_play/script_maker.h"
#include "tests/random_play/shrink.h"

namespace {

using random_play::GameOutcome;
using random_play::PlayTally;

struct Options {
    std::uint64_t games = 2000;
    std::uint64_t firstSeed = 1;
    unsigned jobs = 1;
};

// Accepts the text only when the whole of it is an unsigned decimal number. from_chars reports an
// error for an empty text, a sign or a value past 64 bits, and stops early on a tail, so "12x"
// fails because stop is not at the end.
std::optional<std::uint64_t> number(const char* text) {
    std::uint64_t value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    // Flags and values are read in pairs, so a flag given twice keeps its later value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::optional<std::uint64_t> value = number(argv[i + 1]);
        if (!value) {
            return std::nullopt;
        }
        if (flag == "--games") {
            options.games = *value;
        } else if (flag == "--seed") {
            options.firstSeed = *value;
        } else if (flag == "--jobs" && *value > 0 && *value <= 1024) {
            options.jobs = static_cast<unsigned>(*value);
        } else {
            return std::nullopt;
        }
    }
    // argc counts the program name, so complete pairs make it odd. With "--games 5 --seed" it is
    // 4: the loop ends after the first pair, and this catches the flag left without a value.
    if (argc % 2 == 0) {
        return std::nullopt;
    }
    return options;
}

struct Failure {
    // Starts at the highest value so that a lower failing seed replaces it.
    std::uint64_t seed = std::numeric_limits<std::uint64_t>::max();
    std::string broken;
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--games N] [--seed FIRST] [--jobs THREADS]\n", argv[0]);
        return 2;
    }
    const random_play::GamePlayer player;
    const random_play::ScriptMaker maker;

    std::mutex mutex;
    PlayTally total;
    std::uint64_t played = 0;
    Failure failure;
    std::atomic<bool> stop{false};

    const auto began = std::chrono::steady_clock::now();
    // Each job plays every jobs-th game from its own number: with 3 jobs, job 1 plays games 1, 4,
    // 7 and so on. The figures stay local until the job is done, so the mutex is taken once per
    // job and once per failure.
    const auto work = [&](unsigned job) {
        PlayTally tally;
        std::uint64_t games = 0;
        for (std::uint64_t i = job; i < options->games && !stop.load(std::memory_order_relaxed);
             i += options->jobs) {
            const std::uint64_t seed = options->firstSeed + i;
            const GameOutcome outcome = player.play(maker.make(seed));
            tally += outcome.tally;
            ++games;
            if (outcome.broken) {
                const std::lock_guard lock(mutex);
                // Other threads finish the game they are in after stop is set and may fail too, in
                // any order; the lowest of the seeds that failed is kept.
                if (seed < failure.seed) {
                    failure = {seed, *outcome.broken};
                }
                stop = true;
            }
        }
        const std::lock_guard lock(mutex);
        total += tally;
        played += games;
    };
    std::vector<std::thread> threads;
    for (unsigned job = 1; job < options->jobs; ++job) {
        threads.emplace_back(work, job);
    }
    // Job 0 runs on this thread, so one job starts no other. The joins below must come before
    // total, played and failure are read, as those reads take no lock.
    work(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    if (!failure.broken.empty()) {
        // The failing script was not kept; it is made again from its seed, which relies on make
        // giving the same script for the same seed.
        const random_play::PlayScript shortened = random_play::shrink(
            maker.make(failure.seed),
            [&player](const random_play::PlayScript& script) { return player.play(script); });
        // Played once more to get the rule that the shortened script breaks, printed beside the
        // first one so that a difference between them shows.
        const GameOutcome replayed = player.play(shortened);
        std::printf("random play: seed %llu broke a rule: %s\n",
                    static_cast<unsigned long long>(failure.seed), failure.broken.c_str());
        std::printf("shortened to %zu steps, it breaks: %s\n", shortened.steps.size(),
                    replayed.broken.value_or("(nothing)").c_str());
        std::printf(
            "replay it as a test: add this row to the table in "
            "tests/random_play/replay_test.cpp\n\n%s",
            random_play::replaySource(shortened, "seed " + std::to_string(failure.seed)).c_str());
        return 1;
    }
    std::printf(
        "random play: %llu games from seed %llu, no rule broken\n"
        "  %llu handler runs dispatched, %llu injected events met their pump\n"
        "  %llu deals settled, %llu refused, %llu inventory steps held at the counter range\n"
        "  %llu spreads of exactly 1, %llu unit-box reads with no usable number, %llu games "
        "ended by Exit or a close\n"
        "  %llu pumps made at the nesting bound\n"
        "  %.2f s on %u thread(s): %.0f games a second\n",
        static_cast<unsigned long long>(played),
        static_cast<unsigned long long>(options->firstSeed),
        static_cast<unsigned long long>(total.handlers),
        static_cast<unsigned long long>(total.injectionsMet),
        static_cast<unsigned long long>(total.dealsSettled),
        static_cast<unsigned long long>(total.dealsRefused),
        static_cast<unsigned long long>(total.inventoryKept),
        static_cast<unsigned long long>(total.spreadsOfOne),
        static_cast<unsigned long long>(total.unusableReads),
        static_cast<unsigned long long>(total.programEnds),
        static_cast<unsigned long long>(total.pumpsAtTheBound), seconds, options->jobs,
        static_cast<double>(played) / seconds);
    return 0;
}
