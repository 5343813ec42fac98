/*
 * Draws random numbers from a 256-bit state that Seed fills and NextU64 advances. Integers, floats
 * and points all come down to NextU64 calls. The Random statics share one generator, so an extra
 * draw by one caller shifts what later callers get.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Rng::Rng(uint64_t seed) { Seed(seed); }

void Rng::Seed(uint64_t seed) {
    uint64_t x = seed;
    // SplitMix steps x each time, so the four words differ and cannot all be zero, a state xoshiro
    // would never leave.
    for (auto& s : s_) s = SplitMix(x);
}

uint64_t Rng::NextU64() {
    // xoshiro256**
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double Rng::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

int Rng::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because a span such as INT_MIN to INT_MAX overflows int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

float Rng::Range(float a, float b) {
    // 24 random bits over [0, 2^24] so that both ends can come out.
    uint64_t r = NextU64() % ((1u << 24) + 1);
    float t = static_cast<float>(r) / static_cast<float>(1u << 24);
    return a + (b - a) * t;
}

Rng& Random::Global() {
    // With a fixed seed, each run starts on the same sequence until Seed is called.
    static Rng rng(0x5EED5EEDull);
    return rng;
}

float Random::Range(float a, float b) { return Global().Range(a, b); }
int Random::Range(int a, int b) { return Global().Next(a, b); }
float Random::Value() { return Global().Range(0.0f, 1.0f); }
void Random::Seed(uint64_t seed) { Global().Seed(seed); }

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the cube's corners are thrown away, not pulled in, which would crowd the
        // surface. About half the tries pass.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float l = glm::length(p);
        // Very short vectors are drawn again, since dividing by a length near zero gives a poor
        // direction or NaN.
        if (l > 1e-4f) return p / l;
    }
}

}  // namespace engine
