// Uniform random integers from one generator that a test can seed.
#pragma once

#include <cstdint>

namespace pn {

void seedRandom(uint64_t seed);
// Uniform in [lo, hi], both included; lo when hi < lo.
int randomInt(int lo, int hi);
// Uniform in [0, 1).
float random01();
// Uniform in [-1, 1].
float randomMinus1To1();

}  // namespace pn
