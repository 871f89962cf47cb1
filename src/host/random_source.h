// SPDX-License-Identifier: MIT
#pragma once
// The random source behind Rnd: a small fast generator giving Singles in
// [0, 1). Both backends use it; only how it is seeded differs.
#include <cstdint>

#include "host/numbers.h"

namespace host {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x5eed) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        // splitmix64 spreads any seed, even 0, over the whole state.
        for (auto& word : state_) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }

    // 24 random bits scaled by 2^-24: every value is exact in a Single and
    // the largest is just below 1, so a draw can never reach 1.
    Single Next() { return static_cast<Single>(NextBits() >> 40) * (1.0f / 16777216.0f); }

private:
    // xoshiro256**
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t NextBits() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }
    std::uint64_t state_[4];
};

}  // namespace host
