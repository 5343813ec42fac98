#pragma once
// OceanWaves: the analytic sea surface everything afloat rides on.
//
// Six fixed sine waves (engine/render/OceanWaveTable.h, shared with the
// water shader) summed and scaled by an envelope:
//   - calm circle: inside CalmRadius() of the world origin (the raft) waves
//     keep 30% of their height, reaching full height 7 units outside it;
//   - far fade: full waves up to FadeStart from Center(), none from FadeEnd;
//   - Scale(): overall strength (weather), values below 0 act as 0.
// The envelope's own slope is left out of the normal on purpose; it is
// small and the shader does the same.
//
// The clock, strength, calm radius and centre are process-wide values the
// game writes each frame; PushToShaders() publishes them as "_OceanTime",
// "_WaveScale", "_CalmRadius" and "_WaveCenter" so the drawn sea matches
// this model in the same frame. Main thread only; Height is allocation-free.

#include "engine/core/MathUtil.h"
#include "engine/render/OceanWaveTable.h"

namespace game {

class OceanWaves {
public:
    // Far fade distances from the wave centre, world units.
    static constexpr float FadeStart = engine::kOceanFadeStart;
    static constexpr float FadeEnd = engine::kOceanFadeEnd;

    // Shared values (defaults: time 0, scale 1, calm radius 3, centre 0).
    // Wave clock, seconds of scaled game time.
    static float Time() { return time_; }
    static void SetTime(float t) { time_ = t; }
    // Overall wave strength.
    static float Scale() { return scale_; }
    static void SetScale(float s) { scale_ = s; }
    // Radius around the world origin inside which the sea is calm.
    static float CalmRadius() { return calmRadius_; }
    static void SetCalmRadius(float r) { calmRadius_ = r; }
    // Centre of the far fade (a cutscene stage, or the origin).
    static const glm::vec3& Center() { return center_; }
    static void SetCenter(const glm::vec3& c) { center_ = c; }
    // Back to the defaults (a new game, tests).
    static void ResetDefaults();

    // Water height at world point (x, z).
    static float Height(float x, float z);
    // The same, and the unit surface normal there.
    static float Height(float x, float z, glm::vec3& normal);
    // Adds one wave's height and slope (d/dx, d/dz) at (x, z) to the sums.
    static void AddWave(float x, float z, float dx, float dz, float k, float amp, float speed, float& h, float& gx,
                        float& gz);
    // The envelope factor at (x, z): calm circle, far fade and scale.
    static float Envelope(float x, float z);

    // Publishes the four shared values to the shaders.
    static void PushToShaders();

private:
    static inline float time_ = 0.0f;
    static inline float scale_ = 1.0f;
    static inline float calmRadius_ = 3.0f;
    static inline glm::vec3 center_{0.0f};
};

}  // namespace game
