#pragma once
#include <cstdint>

namespace platform {

// The engine's uniform random numbers (xorshift128). One of the engine's explicit
// singletons: the runner seeds it so that a scripted run is repeatable.
class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [min, max): the upper bound is excluded.
    static int Range(int min, int max);
    // Float in [min, max]: both bounds included.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();

    // A generator of its own, for code that must not disturb the shared sequence.
    class Generator {
    public:
        explicit Generator(uint32_t seed = 1) { Seed(seed); }
        void Seed(uint32_t seed);
        uint32_t NextUInt();
        int Range(int min, int max);
        float Range(float min, float max);
        float value();

    private:
        uint32_t s_[4]{};
    };

private:
    static Generator& Shared();
};

}  // namespace platform
