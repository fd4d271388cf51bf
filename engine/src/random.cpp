#include "engine/random.h"

#include <random>

namespace pn {

static std::mt19937_64& rng() {
    static std::mt19937_64 g(1);
    return g;
}

void seedRandom(uint64_t seed) {
    rng().seed(seed);
}

int randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(rng());
}

float random01() {
    // The distribution may round up to exactly 1; draw again then, so the range stays [0, 1).
    for (;;) {
        float f = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng());
        if (f < 1.0f) return f;
    }
}

float randomMinus1To1() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng());
}

}  // namespace pn
