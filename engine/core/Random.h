#pragma once
// Random numbers: the global source and seeded generators.
//
// Float ranges include both ends; integer ranges exclude the top, which is
// what the game's rules assume. Game code draws only from here so that a
// test or an automation run can seed it.

#include <cstdint>

#include "engine/core/MathUtil.h"

namespace engine {

// A seeded generator (xoshiro-style, 64-bit state); independent of the
// global source.
class Rng {
public:
    explicit Rng(uint64_t seed = 0x9E3779B97F4A7C15ull);
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Double in [0, 1).
    double NextDouble();
    // Integer in [minInclusive, maxExclusive); min when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    // Integer in [0, maxExclusive).
    int Next(int maxExclusive) { return Next(0, maxExclusive); }
    // Float in [a, b], both ends included.
    float Range(float a, float b);

private:
    uint64_t s_[4];
};

class Random {
public:
    // Float in [a, b], both ends included.
    static float Range(float a, float b);
    // Integer in [a, b), the top excluded; a when b <= a.
    static int Range(int a, int b);
    // Float in [0, 1], both ends included.
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 OnUnitSphere();
    static void Seed(uint64_t seed);
    // The generator behind the static calls.
    static Rng& Global();
};

// 2D Perlin noise, about [0, 1], 0.5 on integer lattice points.
float PerlinNoise(float x, float y);

}  // namespace engine
