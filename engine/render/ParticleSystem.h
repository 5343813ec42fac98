#pragma once
// ParticleSystem: CPU particles drawn as camera-facing (or flat) billboards.
//
// Enough for the game's effects: splashes, grab rings, puffs, confetti,
// coin bursts, explosions, bubbles and rain. A system emits `rateOverTime`
// particles per second (x emissionRateMultiplier) plus its bursts while it
// plays; lifetimes, motion and emission run on scaled time unless
// useUnscaledTime. Stop() ends emission and lets live particles fade out;
// Clear() removes them at once. Play/Stop/Clear reach child systems too
// unless asked not to. Storage is reserved up front (maxParticles), so a
// running system never allocates.

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleShape : uint8_t {
    Point,       // all from the origin
    Sphere,      // inside a sphere of `radius`, flying outwards
    Hemisphere,  // upper half of the sphere
    Cone,        // upwards (+Y local) within coneAngle
    Circle,      // on a horizontal ring of `radius`, flying outwards
    Box,         // inside a box of boxSize, flying up (rain uses -Y speed)
};

enum class ParticleLook : uint8_t {
    Soft,    // soft round blob (splash, puff, smoke)
    Disc,    // hard-edged disc (coins, confetti read as flakes)
    Ring,    // hollow ring (grab ring, ripples)
    Square,  // flat quad (confetti)
    Streak,  // stretched along its velocity (rain)
};

struct ParticleBurst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    // Main module.
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;  // starts playing on its first frame
    bool useUnscaledTime = false;
    int maxParticles = 200;
    float startLifetimeMin = 0.6f, startLifetimeMax = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 3.0f;
    float startSizeMin = 0.2f, startSizeMax = 0.4f;
    // Each particle gets a random colour between these two.
    glm::vec4 startColor{1.0f};
    glm::vec4 startColor2{1.0f};
    float gravity = 0.0f;  // multiples of 9.81 downwards
    float drag = 0.0f;     // per second
    // Size and alpha over the lifetime (multipliers at birth and death).
    float sizeAtStart = 1.0f, sizeAtEnd = 1.0f;
    float alphaAtStart = 1.0f, alphaAtEnd = 0.0f;
    // Particles keep the world position they were born at (true) or move
    // with the object (false).
    bool worldSpace = true;

    // Emission.
    float rateOverTime = 0.0f;
    float emissionRateMultiplier = 1.0f;
    std::vector<ParticleBurst> bursts;

    // Shape.
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.3f;
    float coneAngle = 25.0f;  // degrees
    glm::vec3 boxSize{1.0f};

    // Look.
    ParticleLook look = ParticleLook::Soft;
    bool horizontal = false;  // lie flat on the water instead of facing the camera

    // Control.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits n particles now (playing or not).
    void Emit(int n);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Playing or still has live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    void SetSeed(uint64_t seed) { rng_.Seed(seed); }

    void Awake() override;
    void Start() override;
    void Update() override;
    Bounds WorldBounds() const override;
    void BuildGeometry(const ViewBasis& view, std::vector<ColorVertex>& out) const override;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec4 color;
        float size;
        float age;
        float lifetime;
    };
    void Simulate(float dt);
    void EmitOne();
    template <class Fn>
    void ForTree(bool withChildren, Fn fn);

    std::vector<Particle> particles_;
    Rng rng_;
    bool playing_ = false;
    bool emitting_ = false;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    size_t nextBurst_ = 0;
    glm::vec3 lastOrigin_{0.0f};
};

}  // namespace engine
