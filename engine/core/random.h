#pragma once
#include <cstdint>
#include <random>

namespace eng {

// The one seeded generator behind every random choice of the game (which burst, which
// cheer, blink waits), so a seed fixes a whole run.
class Random {
public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    // Uniform in [0, 1).
    float value() { return float(gen_() >> 8) * (1.0f / 16777216.0f); }
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int range(int lo, int hiExclusive) {
        if (hiExclusive <= lo) return lo;
        return lo + int(gen_() % uint32_t(hiExclusive - lo));
    }

private:
    std::mt19937 gen_;
};

}  // namespace eng
