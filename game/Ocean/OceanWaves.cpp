/*
 * Evaluates the sea as a sum of sine waves multiplied by one envelope, driven by a shared clock,
 * strength, calm radius and centre. Both Height overloads ask Envelope first and skip the waves
 * where it is 0. Values changed after PushToShaders reach the shaders only at the next push, so
 * set them before it to keep the drawn and computed seas together.
 */
#include "Ocean/OceanWaves.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShaderGlobals.h"

namespace game {

void OceanWaves::ResetDefaults() {
    time_ = 0.0f;
    scale_ = 1.0f;
    calmRadius_ = 3.0f;
    center_ = glm::vec3(0.0f);
}

// The slopes are the derivatives of amp × sin(phase), hence the factor k and the cosine. Results
// are added to h, gx and gz, so the caller zeroes them first.
void OceanWaves::AddWave(float x, float z, float dx, float dz, float k, float amp, float speed, float& h, float& gx,
                         float& gz) {
    float phase = (x * dx + z * dz) * k + time_ * speed;
    float c = std::cos(phase);
    h += amp * std::sin(phase);
    gx += amp * k * dx * c;
    gz += amp * k * dz * c;
}

float OceanWaves::Envelope(float x, float z) {
    // Below 0 acts as 0; a NaN strength also gives a flat sea.
    if (!(scale_ > 0.0f)) return 0.0f;
    float strength = scale_;
    float cx = x - center_.x, cz = z - center_.z;
    float far = std::clamp(1.0f - (std::sqrt(cx * cx + cz * cz) - FadeStart) / (FadeEnd - FadeStart), 0.0f, 1.0f);
    if (far <= 0.0f) return 0.0f;
    // Measured from the world origin, not Center(). Smoothstep eases the rise: 6.5 units out with
    // radius 3 and a band of 7, b and calm are both 0.5, giving 0.3 + 0.7 × 0.5 = 0.65 before far
    // and strength.
    float b = std::clamp((std::sqrt(x * x + z * z) - calmRadius_) / engine::kOceanCalmBand, 0.0f, 1.0f);
    float calm = b * b * (3.0f - 2.0f * b);
    return (engine::kOceanCalmFloor + (1.0f - engine::kOceanCalmFloor) * calm) * far * strength;
}

float OceanWaves::Height(float x, float z) {
    float e = Envelope(x, z);
    if (e == 0.0f) return 0.0f;
    float h = 0.0f;
    for (const engine::OceanWave& w : engine::kOceanWaves)
        h += w.amplitude * std::sin((x * w.dx + z * w.dz) * w.k + time_ * w.speed);
    return e * h;
}

float OceanWaves::Height(float x, float z, glm::vec3& normal) {
    float e = Envelope(x, z);
    if (e == 0.0f) {
        normal = glm::vec3(0.0f, 1.0f, 0.0f);
        return 0.0f;
    }
    float h = 0.0f, gx = 0.0f, gz = 0.0f;
    for (const engine::OceanWave& w : engine::kOceanWaves) AddWave(x, z, w.dx, w.dz, w.k, w.amplitude, w.speed, h, gx, gz);
    // The normal of a height field is (-dh/dx, 1, -dh/dz). With y at 1 the length is at least 1,
    // so only a NaN reaches the zero-vector fallback.
    glm::vec3 n(-e * gx, 1.0f, -e * gz);
    float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    normal = len > 0.00001f ? n / len : glm::vec3(0.0f);
    return e * h;
}

void OceanWaves::PushToShaders() {
    // Static, so the names are looked up only on the first call.
    static const int timeId = engine::ShaderGlobals::PropertyToID("_OceanTime");
    static const int scaleId = engine::ShaderGlobals::PropertyToID("_WaveScale");
    static const int calmId = engine::ShaderGlobals::PropertyToID("_CalmRadius");
    static const int centerId = engine::ShaderGlobals::PropertyToID("_WaveCenter");
    engine::ShaderGlobals::SetFloat(timeId, time_);
    engine::ShaderGlobals::SetFloat(scaleId, scale_);
    engine::ShaderGlobals::SetFloat(calmId, calmRadius_);
    engine::ShaderGlobals::SetVector(centerId, glm::vec4(center_, 0.0f));
}

}  // namespace game
