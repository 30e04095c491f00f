/*
 * Produces a repeatable stream of pseudo-random numbers from four 32-bit state words. Every draw
 * advances the state through NextUInt, and the static functions share one generator, so each call
 * shifts the results of later ones.
 */
#include "platform/math/Random.h"

namespace platform {

void Random::Generator::Seed(uint32_t seed) {
    s_[0] = seed;
    for (int i = 1; i < 4; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // An all-zero state would make NextUInt return 0 forever, so one word is forced to be nonzero.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[3] = 1;
}

uint32_t Random::Generator::NextUInt() {
    uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

int Random::Generator::Range(int min, int max) {
    if (max <= min) return min;
    // The 64-bit subtraction keeps wide spans exact. Range(-2, 3) gives span 5, remainders 0 to 4
    // and results -2 to 2.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
}

float Random::Generator::value() { return static_cast<float>(NextUInt() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

float Random::Generator::Range(float min, float max) { return min + (max - min) * value(); }

Random::Generator& Random::Shared() {
    static Generator generator(0x1234567u);
    return generator;
}

void Random::InitState(uint32_t seed) { Shared().Seed(seed); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
float Random::value() { return Shared().value(); }

}  // namespace platform
