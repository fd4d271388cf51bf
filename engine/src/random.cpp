#include "engine/random.h"

#include <cstdint>
#include <random>

namespace pn {

static std::mt19937_64& rng() {
    static std::mt19937_64 g(1);
    return g;
}

void seedRandom(uint64_t seed) {
    rng().seed(seed);
}

// The draws are written out rather than taken from <random>'s distributions, whose results
// differ between standard libraries: a seed plays the same game in every build (the browser's
// included).
int randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t range = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    // Draws past the last whole multiple of the range are drawn again, so every value is as likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t v;
    do v = rng()();
    while (v >= limit);
    return int(int64_t(lo) + int64_t(v % range));
}

float random01() {
    return float(rng()() >> 40) * 0x1p-24f;  // 24 bits: every value a float holds exactly, below 1
}

float randomMinus1To1() {
    return float(double(rng()() >> 11) * 0x1p-52 - 1.0);
}

}  // namespace pn
