#pragma once
// The sea's six analytic waves, shared by the CPU wave model (floating
// objects) and the water shader (the drawn surface), so both always agree.
// The shader gets these as compile-time constants; the clock, strength,
// calm radius and centre arrive each frame as the global shader values
// "_OceanTime", "_WaveScale", "_CalmRadius" and "_WaveCenter".
//
// height(x, z) = e * sum(amp * sin((x*dx + z*dz) * k + time * speed))
// e = (0.3 + 0.7 * smoothstep(clamp((|xz| - calmRadius) / kCalmBand, 0, 1)))
//     * clamp(1 - (|xz - centre.xz| - kFadeStart) / (kFadeEnd - kFadeStart), 0, 1)
//     * max(scale, 0)

namespace engine {

struct OceanWave {
    float dx, dz;   // horizontal unit direction
    float k;        // wave number, radians per world unit
    float amplitude;
    float speed;    // radians per second
};

inline constexpr OceanWave kOceanWaves[6] = {
    {0.94f, 0.342f, 0.349f, 0.2f, 1.02f},
    {0.259f, 0.966f, 0.571f, 0.13f, 1.31f},
    {0.766f, -0.643f, 0.86f, 0.075f, 1.6f},
    {-0.766f, 0.643f, 1.282f, 0.045f, 1.96f},
    {-0.174f, -0.985f, 2.03f, 0.025f, 2.46f},
    {-0.94f, -0.342f, 2.73f, 0.016f, 2.85f},
};

inline constexpr float kOceanFadeStart = 45.0f;  // full waves up to here from the centre
inline constexpr float kOceanFadeEnd = 95.0f;    // flat from here on
inline constexpr float kOceanCalmBand = 7.0f;    // calm -> full waves over this distance
inline constexpr float kOceanCalmFloor = 0.3f;   // share of height kept inside the calm radius

}  // namespace engine
