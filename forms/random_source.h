#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace forms {

// The generator behind Runtime::nextRandom. Each backend decides where a seed comes from; the
// sequence a seed gives is the same on every platform.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) : seed_(seed) {}

    // Seeding fills the engine's whole state, so it waits for the first draw: a seed that no draw
    // follows (the default one, a reseed that another reseed replaces) costs nothing.
    void reseed(std::uint64_t seed) {
        seed_ = seed;
        engine_.reset();
    }

    float next() {
        if (!engine_) {
            engine_.emplace(seed_);
        }
        return fromDraw((*engine_)());
    }

    // Uniform in [0, 1): the top 24 bits of one draw over 2^24, which a float holds exactly, so
    // the result can never round up to 1.
    static constexpr float fromDraw(std::uint64_t draw) {
        constexpr int floatBits = 24;
        const auto top = static_cast<std::uint32_t>(draw >> (64 - floatBits));
        return static_cast<float>(top) / static_cast<float>(1u << floatBits);
    }

private:
    std::uint64_t seed_;
    std::optional<std::mt19937_64> engine_;
};

}  // namespace forms
